#include "artwork.h"
namespace artwork {
Picture paintPanel() { return Picture(1536, 1024); }
Picture paintJewel(bool on) { return Picture(160, on ? 162 : 163); }
Picture paintToggle() { return Picture(220, 172); }
}
