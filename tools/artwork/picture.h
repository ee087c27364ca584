// Float pictures and coverage masks the painters work in before encoding.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace artwork {

struct Color {
  float r = 0, g = 0, b = 0;
};

inline Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Color operator*(Color a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Color Mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}
inline Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}
inline Color Grey(float v) {
  return {v, v, v};
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float Smoothstep(float from, float to, float v) {
  const float t = Clamp01((v - from) / (to - from));
  return t * t * (3 - 2 * t);
}

// Straight colour with a separate alpha, so that transparent sprites keep clean edges.
class Picture {
 public:
  Picture(int width, int height)
      : width_(width),
        height_(height),
        color_(size_t(width) * height),
        alpha_(size_t(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  artwork::Color color(int x, int y) const { return color_[Index(x, y)]; }
  float Alpha(int x, int y) const { return alpha_[Index(x, y)]; }
  void Set(int x, int y, Color c, float a = 1) {
    color_[Index(x, y)] = c;
    alpha_[Index(x, y)] = a;
  }
  // Lays colour c with opacity a over the pixel.
  void Over(int x, int y, Color c, float a);
  // Multiplies the pixel's opacity, for cutting a painted area to a shape.
  void Cut(int x, int y, float keep) { alpha_[Index(x, y)] *= keep; }

 private:
  size_t Index(int x, int y) const { return size_t(y) * width_ + x; }
  int width_, height_;
  std::vector<Color> color_;
  std::vector<float> alpha_;
};

// One float a pixel: coverage, height or light.
class Mask {
 public:
  Mask(int width, int height, float fill = 0)
      : width_(width), height_(height), values_(size_t(width) * height, fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  float& at(int x, int y) { return values_[size_t(y) * width_ + x]; }
  float at(int x, int y) const { return values_[size_t(y) * width_ + x]; }
  // Edge pixels repeat outside the mask.
  float Clamped(int x, int y) const {
    return at(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
  }

 private:
  int width_, height_;
  std::vector<float> values_;
};

// Three box passes each way: close to a Gaussian of the given standard deviation in pixels.
Mask Blurred(const Mask& mask, float sigma);
// Pixelwise a·b, a·(1 − b), max and shift.
Mask Product(const Mask& a, const Mask& b);
Mask Minus(const Mask& a, const Mask& b);
Mask Shifted(const Mask& mask, int dx, int dy);

}  // namespace artwork
