/*
 * Composites colour onto a picture and derives new masks from existing ones. Over() works on one
 * pixel in place, while the mask functions leave their inputs alone and return a fresh mask.
 * Blurred() copies its input, then runs BoxLine() over the rows and columns of that copy, sharing
 * one scratch buffer.
 */
#include "picture.h"

namespace artwork {

void Picture::Over(int x, int y, Color c, float a) {
  // Leaving early at zero opacity also keeps `out` above zero for the division below.
  a = Clamp01(a);
  if (a <= 0) return;
  const size_t i = Index(x, y);
  const float under = alpha_[i] * (1 - a);
  const float out = a + under;
  // Colour is stored unmultiplied, so both layers are weighted by opacity and divided by the
  // total. With a = 0.5 over alpha 0.5, out is 0.75 and the new colour gets 2/3 of the weight.
  color_[i] = (c * a + color_[i] * under) * (1 / out);
  alpha_[i] = out;
}

namespace {

// One running-sum box pass along a line of n values spaced by step.
void BoxLine(float* line, int n, int step, int radius, std::vector<float>& scratch) {
  scratch.resize(n);
  // The window still needs original values after line[] has been overwritten, so it reads from
  // this copy.
  for (int i = 0; i < n; ++i) scratch[i] = line[size_t(i) * step];
  const float norm = 1.0f / float(2 * radius + 1);
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) sum += scratch[std::clamp(k, 0, n - 1)];
  for (int i = 0; i < n; ++i) {
    line[size_t(i) * step] = float(sum * norm);
    // Slides the window from i to i + 1; clamped indices repeat the end values, matching the first
    // sum.
    sum += scratch[std::min(i + radius + 1, n - 1)] - scratch[std::max(i - radius, 0)];
  }
}

}  // namespace

Mask Blurred(const Mask& mask, float sigma) {
  Mask out = mask;
  // Three boxes of width w have variance 3·(w² − 1)/12.
  const int radius = std::max(0, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  // Solving for w = 2·radius + 1 gives w = sqrt(4·sigma² + 1): sigma 2 yields 1.56, rounded to 2.
  // Below a sigma of about 0.87 the radius is 0 and the mask comes back unblurred.
  if (radius == 0) return out;
  std::vector<float> scratch;
  const int w = mask.Width(), h = mask.Height();
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine(&out.at(0, y), w, 1, radius, scratch);
    for (int x = 0; x < w; ++x) BoxLine(&out.at(x, 0), h, w, radius, scratch);
  }
  return out;
}

// The result takes a's size, so b must be at least as large; Minus() has the same rule.
Mask Product(const Mask& a, const Mask& b) {
  Mask out(a.Width(), a.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) out.at(x, y) = a.at(x, y) * b.at(x, y);
  return out;
}

Mask Minus(const Mask& a, const Mask& b) {
  Mask out(a.Width(), a.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) out.at(x, y) = a.at(x, y) * (1 - b.at(x, y));
  return out;
}

// Positive dx and dy move the content right and down; the uncovered strip repeats the nearest edge
// value.
Mask Shifted(const Mask& mask, int dx, int dy) {
  Mask out(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) out.at(x, y) = mask.Clamped(x - dx, y - dy);
  return out;
}

}  // namespace artwork
