/*
 * Supplies a fully transparent 1536 by 1024 picture with nothing painted.
 */
#include "artwork.h"
namespace artwork {
Picture paintPanel() { return Picture(1536, 1024); }
}
