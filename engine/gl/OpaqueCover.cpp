/** @file Covered pixels of opaque UI shapes and the box they leave to redraw. */
#include "engine/gl/OpaqueCover.hpp"

#include <algorithm>
#include <cmath>

namespace quillon::engine {

PixelBox OpaqueCover::largestOpaqueRect(const RgbaImage& image) {
  PixelBox best;
  if (image.empty()) return best;
  // Row by row, the run of opaque texels above each column; the largest rectangle standing on
  // this row is found with a stack of rising runs.
  std::vector<int> run(static_cast<size_t>(image.width) + 1, 0);
  std::vector<int> stack;
  long long bestArea = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      auto& r = run[static_cast<size_t>(x)];
      r = image.at(x, y)[3] == 255 ? r + 1 : 0;
    }
    stack.clear();
    for (int x = 0; x <= image.width; ++x) {
      const int height = run[static_cast<size_t>(x)];  // the last entry stays 0 and empties the stack
      while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
        const int top = run[static_cast<size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long long area = static_cast<long long>(top) * (x - left);
        if (top > 0 && area > bestArea) {
          bestArea = area;
          best = {left, y + 1 - top, x, y + 1};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

PixelBox OpaqueCover::pixelsInside(float x0, float y0, float x1, float y1, float margin) {
  // Pixel i's centre is at i + 0.5.
  PixelBox b{static_cast<int>(std::ceil(x0 + margin - 0.5f)), static_cast<int>(std::ceil(y0 + margin - 0.5f)),
             static_cast<int>(std::floor(x1 - margin - 0.5f)) + 1,
             static_cast<int>(std::floor(y1 - margin - 0.5f)) + 1};
  return b.empty() ? PixelBox{} : b;
}

std::vector<PixelBox> OpaqueCover::roundedRect(float x, float y, float w, float h, float radius) {
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  std::vector<PixelBox> bands;
  for (const PixelBox& b :
       {pixelsInside(x, y + r, x + w, y + h - r, kMargin), pixelsInside(x + r, y, x + w - r, y + h, kMargin)}) {
    if (!b.empty()) bands.push_back(b);
    if (r <= 0) break;  // both bands are the whole rectangle
  }
  if (bands.size() == 2 && bands[1].width() * bands[1].height() > bands[0].width() * bands[0].height())
    std::swap(bands[0], bands[1]);
  return bands;
}

PixelBox OpaqueCover::uncovered(const PixelBox& box, const std::vector<PixelBox>& covers) {
  if (box.empty()) return {};
  std::vector<PixelBox> meeting;
  for (const PixelBox& c : covers) {
    const PixelBox in{std::max(c.x0, box.x0), std::max(c.y0, box.y0), std::min(c.x1, box.x1), std::min(c.y1, box.y1)};
    if (!in.empty()) meeting.push_back(in);
    if (meeting.size() == static_cast<size_t>(kMostCovers)) break;
  }
  if (meeting.empty()) return box;
  // The covers' edges cut the box into cells that are each wholly hidden or wholly not.
  std::vector<int> xs{box.x0, box.x1}, ys{box.y0, box.y1};
  for (const PixelBox& c : meeting) {
    xs.insert(xs.end(), {c.x0, c.x1});
    ys.insert(ys.end(), {c.y0, c.y1});
  }
  for (auto* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  PixelBox left;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      const bool hidden = std::any_of(meeting.begin(), meeting.end(), [&](const PixelBox& c) {
        return c.x0 <= xs[i] && xs[i + 1] <= c.x1 && c.y0 <= ys[j] && ys[j + 1] <= c.y1;
      });
      if (!hidden) left = left.united({xs[i], ys[j], xs[i + 1], ys[j + 1]});
    }
  return left;
}

}  // namespace quillon::engine
