// The library's start-up: the product registers its class before any host call.
#include "tarnel/product/product.h"

namespace {
const bool kRegistered = (tarnel::product::Tarnel().MustRegister(), true);
}
