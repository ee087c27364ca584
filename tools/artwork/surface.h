// Procedural grain and the light every picture shares: a soft key light from the upper left
// and a studio room for the chrome to reflect.
#pragma once

#include <cstdint>

#include "picture.h"

namespace artwork {

struct Vec {
  float x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator*(Vec a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
inline float Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Normalized(Vec v);

// Screen axes: x right, y down, z out of the picture towards the viewer.
Vec LightDirection();

float Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise with unit cell size, in [0, 1].
float Noise(float x, float y, std::uint32_t seed);
// Octaves of noise, each twice as fine and half as strong; in about [0, 1].
float Fbm(float x, float y, int octaves, std::uint32_t seed);

// The surface normal of a height field (heights in pixels of the same mask).
Vec NormalOf(const Mask& height, int x, int y, float gain);

// Matte and glossy terms of the key light on a normal.
float Diffuse(Vec n);
float Specular(Vec n, float power);

// What polished metal with this normal shows: the room reflected about it.
Color Chrome(Vec n);

}  // namespace artwork
