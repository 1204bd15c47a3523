/** @file The UI pass. */
#include "engine/gl/UiRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/World.hpp"
#include "engine/gl/GlFunctions.hpp"
#include "engine/gl/OpaqueCover.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine {

namespace {

// No vertex buffer is needed: `gl_VertexID` 0 to 3 gives the corners (0,0), (1,0), (0,1) and (1,1)
// of a triangle strip. `uRect` is in pixels from the bottom left, and `vUv` is flipped because the
// textures' first row is the top one.
const char* kVertex = R"(
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vLocal = p * uRect.zw;
  vUv = vec2(p.x, 1.0 - p.y);
  vec2 px = uRect.xy + vLocal;
  gl_Position = vec4(px / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded rectangles come from a signed distance, so corners stay smooth at every scale and
// a soft version of the same shape makes the drop shadow under panels.
const char* kFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uSoft;
uniform int uMode;
uniform float uFill;
uniform vec4 uUv;
uniform sampler2D uTex;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  if (vLocal.x > uFill * uRect.z) discard;
  vec2 halfSize = uRect.zw * 0.5;
  float r = min(uRadius, min(halfSize.x, halfSize.y));
  float d = roundedBox(vLocal - halfSize, halfSize, r);
  float a = uSoft > 0.0 ? 1.0 - smoothstep(-uSoft, uSoft, d) : clamp(0.5 - d, 0.0, 1.0);
  vec4 c = uColor;
  vec2 uv = mix(uUv.xy, uUv.zw, vUv);
  if (uMode == 1) c *= texture(uTex, uv);
  if (uMode == 2) c.a *= texture(uTex, uv).a;
  fragColor = vec4(c.rgb, c.a * a);
}
)";

// Alpha is left alone, so shading darkens a colour without making it more transparent.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Boxes that do not touch would give reversed edges, such as x from 20 to 10; these are all turned
// into the one default empty box.
PixelBox meet(const PixelBox& a, const PixelBox& b) {
  const PixelBox m{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return m.empty() ? PixelBox{} : m;
}

// What an image drawn at `px` wholly hides: nothing unless its colour is opaque and it is not
// cut short; with a picture, only where every texel the filter reads is opaque too.
void addCovers(std::vector<PixelBox>& covers, const Rect& px, Color col, float radius, float fill,
               const GlTexture* tex) {
  // The fill is tested as passed in, before any clamping: values above 1 still count as a full
  // image.
  if (col.a < 1 || fill < 1) return;
  // Without a picture this huge box limits nothing, so `meet` below returns each band unchanged.
  PixelBox texels{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  if (tex) {
    const PixelBox& o = tex->opaque;
    if (o.empty()) return;
    // Texel rows run from the top, the screen's rows from the bottom.
    const auto w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // Insets by half a texel to the centres of the outermost opaque texels, because between those
    // centres linear filtering reads nothing outside the box. For a 64-wide picture opaque from 8
    // to 56, that is 8.5/64 to 55.5/64.
    const float u0 = (static_cast<float>(o.x0) + 0.5f) / w, u1 = (static_cast<float>(o.x1) - 0.5f) / w;
    const float v0 = (static_cast<float>(o.y0) + 0.5f) / h, v1 = (static_cast<float>(o.y1) - 0.5f) / h;
    // The vertical flip swaps the edges: a picture 100 texels high, opaque in rows 10 to 60 and
    // drawn 100 pixels high at y 0, gives v 0.105 and 0.595, hence screen rows 40.5 to 89.5 before
    // the margin.
    texels = OpaqueCover::pixelsInside(px.x + px.width * u0, px.y + px.height * (1 - v1), px.x + px.width * u1,
                                       px.y + px.height * (1 - v0), OpaqueCover::kMargin);
  }
  for (const PixelBox& band : OpaqueCover::roundedRect(px.x, px.y, px.width, px.height, radius))
    if (const PixelBox c = meet(band, texels); !c.empty()) covers.push_back(c);
}

}  // namespace

// Also run by the destructor, possibly when `init` was never called and the GL functions were not
// loaded, hence the pointer test. Zeroing `vao_` makes a second call harmless.
void UiRenderer::releaseGpu() {
  shader_.release();
  if (vao_ && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

bool UiRenderer::init(bool es, std::string& error) {
  if (!shader_.build(kVertex, kFragment, es, error)) return false;
  // The vertex array holds no attributes, but a core OpenGL profile refuses to draw without one
  // bound.
  gl::GenVertexArrays(1, &vao_);
  return true;
}

// Draws one rectangle in pixels. Mode 0 is plain colour, 1 multiplies by the texture, and 2 takes
// only the texture's alpha, as labels need. A `soft` above 0 blurs the edge over that many pixels
// either way, and `fill` keeps the left part of the width.
void UiRenderer::quad(const Rect& px, Color color, float radius, float soft, int mode, const GlTexture* tex, Vec2 uv0,
                      Vec2 uv1, float fill) {
  if (px.width <= 0 || px.height <= 0 || color.a <= 0) return;
  // Wholly outside the clip (a dance redrawn in its box, a list's rows out of view) it would
  // leave no pixel, yet a software rasteriser still pays for the call.
  if (scissor_.on &&
      (px.x >= static_cast<float>(scissor_.x + scissor_.w) || px.y >= static_cast<float>(scissor_.y + scissor_.h) ||
       px.x + px.width <= static_cast<float>(scissor_.x) || px.y + px.height <= static_cast<float>(scissor_.y)))
    return;
  // Uniforms keep their values between draws, so all of them are set each time; leaving one out
  // would let the previous rectangle's value leak into this one.
  shader_.set("uRect", px.x, px.y, px.width, px.height);
  shader_.set("uColor", color);
  shader_.set("uRadius", radius);
  shader_.set("uSoft", soft);
  shader_.set("uMode", mode);
  shader_.set("uFill", fill);
  shader_.set("uUv", uv0.x, uv0.y, uv1.x, uv1.y);
  // Without a texture the last one stays bound, which does no harm as mode 0 never uses the
  // sampled colour.
  if (tex) gl::BindTexture(GL_TEXTURE_2D, tex->id);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

UiStats UiRenderer::draw(World& world, int width, int height, PictureCache& pictures, TextRenderer& text,
                         const PixelBox* clip) {
  UiStats stats;
  width_ = width;
  height_ = height;
  std::vector<Canvas*> canvases;
  // Only canvases at the root start a walk. One nested under another object is reached through its
  // parents, and so uses the root canvas's scale.
  for (Canvas* c : world.FindComponents<Canvas>())
    if (c->gameObject().activeInHierarchy() && !c->transform().parent()) canvases.push_back(c);
  // The sort is stable so that canvases with equal `sortOrder` keep the order the world lists them
  // in and do not swap places between frames.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  if (canvases.empty()) return stats;

  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha is not eroded: half-transparent colour
  // over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("uScreen", Vec2{static_cast<float>(width), static_cast<float>(height)});
  shader_.set("uTex", 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);
  // Keeping the clip in the same form as a scroll list's scissor lets `quad` skip what lies
  // outside it, lists intersect with it, and `drawObject` tell whether a list has narrowed it.
  outer_ = clip ? Scissor{true, clip->x0, clip->y0, clip->width(), clip->height()} : Scissor{};
  for (Canvas* c : canvases) {
    scissor_ = outer_;
    drawObject(c->gameObject(), *c, c->scaleFactor(), stats, pictures, text, false);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  return stats;
}

// Draws the object's image, then its label, then its children, so each child lands on top of its
// parent. An inactive or destroyed object hides its whole subtree.
void UiRenderer::drawObject(GameObject& o, const Canvas& canvas, float scale, UiStats& stats, PictureCache& pictures,
                            TextRenderer& text, bool dimmed) {
  if (!o.activeSelf() || o.destroyed()) return;
  auto* rt = o.GetComponent<RectTransform>();
  // An object without a RectTransform takes the whole canvas as its box. Rectangles are in canvas
  // units, and `scale` turns them into pixels.
  Rect r = rt ? rt->rect() : canvas.rect();
  Rect px{r.x * scale, r.y * scale, r.width * scale, r.height * scale};

  // A pressed button darkens, a disabled one fades, and both carry over to what it holds.
  float shade = 1;
  if (auto* b = o.GetComponent<Button>()) {
    if (b->pressed()) shade = 0.78f;
    if (!b->interactable) dimmed = true;
  }
  if (auto* t = o.GetComponent<Toggle>(); t && !t->interactable) dimmed = true;
  // `shade` tints this object's own image and label, while `dimmed` is passed down by value: it
  // reaches every descendant but not siblings. The fade is applied once per object, so nested
  // disabled controls do not grow fainter.
  float fade = dimmed ? 0.45f : 1.0f;

  if (auto* img = o.GetComponent<Image>(); img && img->enabled) {
    ++stats.images;
    const GlTexture* tex = pictures.get(img->picture);
    Color col = scaled(img->color, shade);
    col.a *= fade;
    float radius = img->cornerRadius * scale;
    if (!tex && radius > 0 && col.a > 0.5f && px.width > 40 && px.height > 40) {
      // A soft shadow under rounded panels and buttons lifts them off the board.
      float s = std::max(4.0f, 10 * scale);
      // Drawn before the panel, which then covers most of it. At scale 1 the blur is 10 pixels and
      // the shadow sits 6 lower, since y grows upwards; its alpha follows the panel's, so a faded
      // panel has a fainter shadow.
      quad({px.x, px.y - s * 0.6f, px.width, px.height}, Color{0, 0, 0, 0.28f * col.a}, radius, s, 0, nullptr, {0, 0},
           {1, 1}, 1);
    }
    if (tex) {
      Rect target = px;
      if (img->preserveAspect && tex->width > 0 && tex->height > 0) {
        // The smaller ratio fits both sides: a 200x100 picture in a 100x100 box gets 0.5, becomes
        // 100x50 and is centred 25 pixels up.
        float k = std::min(px.width / static_cast<float>(tex->width), px.height / static_cast<float>(tex->height));
        float w = static_cast<float>(tex->width) * k, h = static_cast<float>(tex->height) * k;
        target = {px.x + (px.width - w) / 2, px.y + (px.height - h) / 2, w, h};
      }
      quad(target, col, radius, 0, 1, tex, {0, 0}, {1, 1}, std::clamp(img->fillAmount, 0.0f, 1.0f));
      // The cover uses `target`, not the full box, because the strips left beside a picture with
      // its aspect kept are not painted.
      if (scissor_ == outer_) addCovers(stats.covers, target, col, radius, img->fillAmount, tex);
    } else {
      quad(px, col, radius, 0, 0, nullptr, {0, 0}, {1, 1}, std::clamp(img->fillAmount, 0.0f, 1.0f));
      if (scissor_ == outer_) addCovers(stats.covers, px, col, radius, img->fillAmount, nullptr);
      // Behind such a panel nothing of the scene shows, so its motion needs no redraw.
      Rect c = canvas.rect();
      Rect screen{c.x * scale, c.y * scale, c.width * scale, c.height * scale};
      // Half a pixel of slack on each side absorbs rounding from the scaling. Rounded, faded or
      // partly filled panels are ruled out because something behind them could show.
      if (col.a >= 1 && radius <= 0 && img->fillAmount >= 1 && px.x <= screen.x + 0.5f && px.y <= screen.y + 0.5f &&
          px.x + px.width >= screen.x + screen.width - 0.5f && px.y + px.height >= screen.y + screen.height - 0.5f)
        stats.coversScreen = true;
    }
  }

  if (auto* label = o.GetComponent<Text>(); label && label->enabled && !label->text.empty()) {
    ++stats.texts;
    int size = std::max(6, static_cast<int>(std::lround(label->fontSize * scale)));
    int boxW = static_cast<int>(px.width), boxH = static_cast<int>(px.height);
    // Matters for wrapped or multi-line text, whose lines are centred inside the texture; the
    // texture itself is placed by the switches below.
    bool centred =
        label->align == TextAlign::Center || label->align == TextAlign::Top || label->align == TextAlign::Bottom;
    const GlTexture* tex = nullptr;
    // Long captions wrap at the label's width and shrink until they fit its height, so no
    // language's text runs out of its panel.
    for (int attempt = 0; attempt < 8; ++attempt) {
      // Wraps only when the unwrapped text is too wide and the box is wider than the font size; in
      // a narrower box, wrapping would leave about a character per line.
      int wrap = text.measure(label->text, size, label->bold) > boxW && boxW > size ? boxW : 0;
      tex = text.get(label->text, size, label->bold, wrap, centred);
      // Allows 15% over, so a 40-pixel box accepts a texture up to 46 high. A label that starts at
      // 10 or below stops here at once, so the minimum in the next step cannot enlarge it.
      if (!tex || tex->height <= boxH * 1.15f || size <= 10) break;
      // Integer steps of 85%: 40 goes 34, 28, 23, 19, 16, 13, 11. Each size tried is requested
      // through `get` and so marked as used, which lets later frames repeat the search from the
      // cache.
      size = std::max(10, size * 85 / 100);
    }
    if (!tex) {
      ++stats.missingGlyphTexts;
    } else {
      float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
      // Centred on both axes by default; the first switch then changes only x and the second only
      // y. Since y grows upwards, the top edge is `px.y + px.height`.
      float x = px.x + (px.width - w) / 2, y = px.y + (px.height - h) / 2;
      switch (label->align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
          x = px.x;
          break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
          x = px.x + px.width - w;
          break;
        default:
          break;
      }
      switch (label->align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
          y = px.y + px.height - h;
          break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
          y = px.y;
          break;
        default:
          break;
      }
      Color col = scaled(label->color, shade);
      col.a *= fade;
      // Light text gets a soft dark shadow so it stays readable over a bright board.
      if (0.3f * col.r + 0.59f * col.g + 0.11f * col.b > 0.6f) {
        // At size 44 the offset is 2: the shadow goes 1 pixel right and 2 down. The brightness
        // test uses the shaded colour, so grey 0.7 has a shadow normally but none when pressed
        // (0.546).
        float off = std::max(1.0f, static_cast<float>(size) / 22.0f);
        quad({std::round(x + off * 0.5f), std::round(y - off), w, h}, Color{0, 0, 0, 0.45f * col.a}, 0, 0, 2, tex,
             {0, 0}, {1, 1}, 1);
      }
      // Rounded to whole pixels so that each texel of the label falls on one screen pixel; a
      // fractional position would blur the text.
      quad({std::round(x), std::round(y), w, h}, col, 0, 0, 2, tex, {0, 0}, {1, 1}, 1);
    }
  }

  // A scroll list shows its content only inside its own rectangle.
  Scissor saved = scissor_;
  if (o.GetComponent<ScrollRect>()) {
    // Rounds outwards, so a list at a fractional position does not lose its edge pixels. This
    // comes after the object's own image and label, which its clip therefore does not cut.
    int x0 = static_cast<int>(std::floor(px.x)), y0 = static_cast<int>(std::floor(px.y));
    int x1 = static_cast<int>(std::ceil(px.x + px.width)), y1 = static_cast<int>(std::ceil(px.y + px.height));
    // Intersecting with the clip already in force keeps a list inside another list from drawing
    // beyond the outer one.
    if (scissor_.on) {
      x0 = std::max(x0, scissor_.x);
      y0 = std::max(y0, scissor_.y);
      x1 = std::min(x1, scissor_.x + scissor_.w);
      y1 = std::min(y1, scissor_.y + scissor_.h);
    }
    // Disjoint boxes would give a negative size, which `glScissor` rejects with an error, leaving
    // the old box active; 0 hides everything instead.
    scissor_ = {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(scissor_.x, scissor_.y, scissor_.w, scissor_.h);
  }
  for (Transform* child : o.transform().children())
    drawObject(child->gameObject(), canvas, scale, stats, pictures, text, dimmed);
  // Puts back both the stored clip and the GL state, so siblings drawn next are not cut to this
  // list.
  if (o.GetComponent<ScrollRect>()) {
    scissor_ = saved;
    if (saved.on)
      gl::Scissor(saved.x, saved.y, saved.w, saved.h);
    else
      gl::Disable(GL_SCISSOR_TEST);
  }
}

}  // namespace quillon::engine
