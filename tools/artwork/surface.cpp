/*
 * Supplies the shading maths: repeatable noise, normals taken from height masks, and lighting
 * terms for matte, glossy and chrome surfaces. Fbm() sums layers of Noise(), which blends Hash01()
 * values from the corners of a unit cell. Diffuse(), Specular() and Chrome() expect unit normals
 * and share LightDirection(), so changing that one vector relights them together. No state is kept
 * between calls.
 */
#include "surface.h"

#include <cmath>

namespace artwork {

Vec Normalized(Vec v) {
  const float l = std::sqrt(Dot(v, v));
  // A zero vector has no direction, so it becomes one facing the viewer instead of dividing by
  // zero.
  return l > 0 ? v * (1 / l) : Vec{0, 0, 1};
}

Vec LightDirection() {
  return Normalized({-0.42f, -0.62f, 0.66f});
}

float Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h =
      std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return float(h >> 8) / float(1u << 24);
}

float Noise(float x, float y, std::uint32_t seed) {
  // floor() rather than truncation keeps the cells continuous across zero for negative
  // coordinates.
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
  float tx = x - fx, ty = y - fy;
  // Easing flattens the slope at cell borders, which hides the grid.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * Noise(x, y, seed + std::uint32_t(i) * 101u);
    total += weight;
    x *= 2.03f;
    y *= 2.03f;
    weight *= 0.5f;
  }
  // Dividing by the summed weights restores the range: three octaves total 0.875. At least one
  // octave is needed, or this is 0/0.
  return sum / total;
}

Vec NormalOf(const Mask& height, int x, int y, float gain) {
  // Central difference over two pixels, hence the 0.5. At the border Clamped() repeats the edge
  // pixel, which halves the slope there.
  const float dx = (height.Clamped(x + 1, y) - height.Clamped(x - 1, y)) * 0.5f * gain;
  const float dy = (height.Clamped(x, y + 1) - height.Clamped(x, y - 1)) * 0.5f * gain;
  return Normalized({-dx, -dy, 1});
}

float Diffuse(Vec n) {
  return std::max(0.0f, Dot(n, LightDirection()));
}

float Specular(Vec n, float power) {
  // Halfway between the light and the viewer: a normal pointing this way mirrors the light
  // straight to the eye.
  const Vec half = Normalized(LightDirection() + Vec{0, 0, 1});
  return std::pow(std::max(0.0f, Dot(n, half)), power);
}

Color Chrome(Vec n) {
  // Reflect the view ray (0, 0, −1) about n.
  const float k = 2 * n.z;
  // A normal of (0, 0, 1) gives r = (0, 0, 1) and so up = 0.4 below, well inside the sky.
  const Vec r = Normalized({n.x * k, n.y * k, n.z * k - 1});
  // The horizon sits below the straight-back view, so a face turned to the viewer shows sky.
  const float up = 0.85f * -r.y + 0.4f * r.z;
  const Color sky = Mix(Rgb(150, 158, 170), Rgb(236, 240, 246), Smoothstep(0.0f, 0.75f, up));
  const Color floor = Mix(Rgb(92, 76, 52), Rgb(26, 22, 18), Smoothstep(0.0f, 0.6f, -up));
  Color c = Mix(floor, sky, Smoothstep(-0.06f, 0.06f, up));
  // A dark band just above the horizon gives chrome its contrast.
  c = c * (1 - 0.55f * std::exp(-std::pow((up - 0.1f) / 0.07f, 2.0f)));
  // Two soft boxes: the key light and a weaker fill on the right.
  const float key = Dot(r, LightDirection());
  const float fill = Dot(r, Normalized({0.7f, -0.3f, 0.65f}));
  // Highlights are added without a clamp, so channels may exceed 1.
  c = c + Grey(1.3f * std::pow(std::max(0.0f, key), 40.0f));
  c = c + Grey(0.35f * std::pow(std::max(0.0f, fill), 24.0f));
  return c;
}

}  // namespace artwork
