/*
 * Draws each UI quad by signed distance rather than from bitmaps. The vertex stage maps canvas
 * positions to clip space and hands the quad's local position, half size, shape and clip rectangle
 * on; the fragment stage first discards pixels outside that rectangle, then finds a distance to
 * the shape's edge and turns it into coverage. With FB_ICON 0 the shape code is read per quad, and
 * codes from 99 up sample the atlas instead of computing a shape. With another value Icon has one
 * branch left and the quad's own code is ignored, so quads must be drawn with the variant matching
 * their code. FB_ICON must be defined ahead of the fragment text.
 */
#include "platform/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// Canvas coordinates start at the lower left with y up: on a 1280x720 uCanvas, (960, 180) becomes
// (0.5, -0.5). Both uCanvas components must be non-zero. The flat outputs come from one vertex of
// a triangle, so its corners must agree on aHalf, aShape and aClip. aClip is min x, min y, max x,
// max y in canvas units, which is why vPos travels along unprojected. vLocal must run in the units
// of aHalf, from the quad's centre: the fragment stage divides by the shorter half, so with halves
// (40, 20) a local (10, 0) is 0.5 in icon space, and the distance is multiplied by 20 again before
// antialiasing.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aUv;
layout(location = 6) in vec4 aClip;

uniform vec2 uCanvas;

out vec2 vPos;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vClip;

void main() {
    vPos = aPos;
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vHalf = aHalf;
    vShape = aShape;
    vClip = aClip;
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per icon (FB_ICON = its shape code) and once for the plain shapes and text
// (FB_ICON 0): the icon's branch is resolved by the compiler, so no pixel pays for the others.
// Icons are drawn in a unit space where the sprite's shorter side spans -1..1. Each returns a
// signed distance (negative inside) in that space; `shade` darkens engraved details.
const char* const kUiFragment = R"(
in vec2 vPos;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec4 vShape;  // shape, corner radius, ring thickness
flat in vec4 vClip;

uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
uniform float uAtlasDistScale;  // texel value per baked pixel of distance

out vec4 fragColor;

float Box(vec2 p, vec2 b) {
    vec2 q = abs(p) - b;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float RoundBox(vec2 p, vec2 b, float r) { return Box(p, b - vec2(r)) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Ring(vec2 p, vec2 c, float r, float w) { return abs(length(p - c) - r) - w; }
// Arc of a ring, kept where p lies on the +x side within the given half-angle cosine.
float ArcRight(vec2 p, float r, float w, float halfAngle) {
    float a = abs(atan(p.y, p.x));
    float ring = abs(length(p) - r) - w;
    float cap = length(p - r * vec2(cos(halfAngle), sin(halfAngle) * sign(p.y))) - w;
    return a < halfAngle ? ring : cap;
}

float Arrow(vec2 p) {
    float shaft = RoundBox(p - vec2(-0.28, 0.0), vec2(0.55, 0.17), 0.06);
    float head = Triangle(p, vec2(0.02, 0.68), vec2(0.92, 0.0), vec2(0.02, -0.68)) - 0.04;
    return min(shaft, head);
}

float Speaker(vec2 p) {
    float box = RoundBox(p - vec2(-0.62, 0.0), vec2(0.2, 0.26), 0.05);
    float cone = Triangle(p, vec2(-0.5, 0.24), vec2(-0.05, 0.66), vec2(-0.5, -0.24));
    cone = min(cone, Triangle(p, vec2(-0.5, -0.24), vec2(-0.05, 0.66), vec2(-0.05, -0.66)));
    return min(box, cone - 0.03);
}

float Icon(vec2 p, out float shade) {
    const int shape = FB_ICON;
    shade = 1.0;
    if (shape == 4) {  // coin: rim, engraved inner ring and a raised bar
        float d = length(p) - 0.98;
        float inner = Ring(p, vec2(0.0), 0.7, 0.06);
        float bar = RoundBox(p, vec2(0.13, 0.42), 0.1);
        if (inner < 0.0 || bar < 0.0) shade = 0.72;
        else if (length(p - vec2(-0.3, 0.35)) < 0.16) shade = 1.15;
        return d;
    }
    if (shape == 5) {  // lock: body with keyhole, shackle
        float body = RoundBox(p - vec2(0.0, -0.3), vec2(0.72, 0.58), 0.14);
        float hole = min(length(p - vec2(0.0, -0.2)) - 0.15, Box(p - vec2(0.0, -0.45), vec2(0.06, 0.2)));
        body = max(body, -hole);
        float shackle = Ring(p, vec2(0.0, 0.3), 0.42, 0.11);
        shackle = max(shackle, 0.3 - p.y);
        float legs = min(Box(p - vec2(-0.42, 0.2), vec2(0.11, 0.15)), Box(p - vec2(0.42, 0.2), vec2(0.11, 0.15)));
        return min(body, min(shackle, legs));
    }
    if (shape == 6) {  // hand pointing up with the index finger
        float finger = Segment(p, vec2(-0.12, -0.05), vec2(-0.12, 0.8), 0.17);
        float palm = RoundBox(p - vec2(0.12, -0.42), vec2(0.44, 0.4), 0.22);
        float knuckles = min(Segment(p, vec2(0.18, -0.05), vec2(0.18, 0.05), 0.15),
                             Segment(p, vec2(0.45, -0.12), vec2(0.45, -0.02), 0.14));
        float thumb = Segment(p, vec2(-0.28, -0.42), vec2(-0.6, -0.1), 0.15);
        float d = min(min(finger, palm), min(knuckles, thumb));
        if (Segment(p, vec2(0.05, -0.1), vec2(0.58, -0.1), 0.0) < 0.035 && p.x > 0.0) shade = 0.8;
        return d;
    }
    if (shape == 7) return Arrow(vec2(-p.x, p.y));
    if (shape == 8) return Arrow(p);
    if (shape == 9) return Arrow(vec2(p.y, -p.x));
    if (shape == 10) return Arrow(vec2(-p.y, p.x));
    if (shape == 11) {  // sound on: speaker and two waves
        float waves = min(ArcRight(p - vec2(0.0, 0.0), 0.42, 0.075, 0.85), ArcRight(p, 0.76, 0.075, 0.85));
        return min(Speaker(p - vec2(0.1, 0.0)), waves);
    }
    if (shape == 12) {  // sound off: speaker and a cross
        float cross = min(Segment(p, vec2(0.3, -0.28), vec2(0.86, 0.28), 0.085),
                          Segment(p, vec2(0.3, 0.28), vec2(0.86, -0.28), 0.085));
        return min(Speaker(p - vec2(0.0, 0.0)), cross);
    }
    if (shape == 13) {  // pause
        return min(RoundBox(p - vec2(-0.34, 0.0), vec2(0.2, 0.72), 0.07), RoundBox(p - vec2(0.34, 0.0), vec2(0.2, 0.72), 0.07));
    }
    if (shape == 14) return Triangle(p, vec2(-0.52, 0.72), vec2(0.8, 0.0), vec2(-0.52, -0.72)) - 0.06;  // play
    if (shape == 15) {  // shop: a bag with a handle
        float bag = RoundBox(p - vec2(0.0, -0.25), vec2(0.74, 0.62), 0.14);
        float handle = max(Ring(p, vec2(0.0, 0.37), 0.36, 0.085), 0.37 - p.y);
        float band = Box(p - vec2(0.0, 0.22), vec2(0.74, 0.06));
        if (band < 0.0) shade = 0.8;
        return min(bag, handle);
    }
    if (shape == 16) {  // settings: a gear with eight teeth and a hole
        float a = atan(p.y, p.x);
        float teeth = clamp(cos(a * 8.0) * 2.5, -1.0, 1.0);
        float outer = length(p) - (0.74 + 0.18 * teeth);
        float d = max(outer * 0.8, -(length(p) - 0.3));
        return d;
    }
    if (shape == 17) {  // star: five points, a lighter face on the upper left
        float a = atan(p.x, p.y);
        float seg = 6.2831853 / 5.0;
        float k = mod(a + seg * 0.5, seg) - seg * 0.5;
        vec2 q = length(p) * vec2(cos(k), abs(sin(k)));
        // Distance to the edge from the point (0.95, 0) to the inner corner at radius 0.42.
        vec2 tip = vec2(0.95, 0.0), inner = 0.42 * vec2(cos(seg * 0.5), sin(seg * 0.5));
        vec2 e = inner - tip, w = q - tip;
        float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        float d = length(w - e * h) * sign(e.x * w.y - e.y * w.x);
        if (p.x - p.y > 0.15) shade = 0.85;
        return -d;
    }
    if (shape == 18) {  // trophy: a cup with two handles on a stem and a base
        float cup = max(RoundBox(p - vec2(0.0, 0.35), vec2(0.5, 0.45), 0.3), p.y - 0.78);
        float handles = min(Ring(p, vec2(-0.55, 0.42), 0.22, 0.07), Ring(p, vec2(0.55, 0.42), 0.22, 0.07));
        float stem = Box(p - vec2(0.0, -0.3), vec2(0.1, 0.25));
        float base = RoundBox(p - vec2(0.0, -0.72), vec2(0.46, 0.14), 0.05);
        if (Box(p - vec2(0.0, 0.72), vec2(0.5, 0.05)) < 0.0) shade = 0.8;
        return min(min(cup, handles), min(stem, base));
    }
    return length(p) - 1.0;
}

void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w) discard;
    float alpha;
    float shade = 1.0;
    // Distances in canvas pixels; aa is canvas pixels per screen pixel.
    float aa = max(length(fwidth(vLocal)) * 0.7071, 1e-4);
#if FB_ICON == 0
    int shape = int(vShape.x + 0.5);
    if (shape >= 99) {
        float s = texture(uAtlas, vUv).r;
        float dist = (s - 128.0 / 255.0) * 255.0 / uAtlasDistScale;  // baked pixels, + inside
        float texels = max(length(fwidth(vUv * uAtlasSize)) * 0.7071, 1e-4);
        alpha = clamp(dist / texels + 0.5, 0.0, 1.0);
    } else {
        float d;
        if (shape == 0) d = Box(vLocal, vHalf);
        else if (shape == 1) d = RoundBox(vLocal, vHalf, vShape.y);
        else {
            float m = min(vHalf.x, vHalf.y);
            d = (length(vLocal / vHalf) - 1.0) * m;
            if (shape == 3) d = abs(d + vShape.z * 0.5) - vShape.z * 0.5;
        }
        alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    }
#else
    float m = min(vHalf.x, vHalf.y);
    alpha = clamp(0.5 - Icon(vLocal / m, shade) * m / aa, 0.0, 1.0);
#endif
    if (alpha <= 0.0) discard;
    fragColor = vec4(min(vColor.rgb * shade, vec3(1.0)), vColor.a * alpha);
}
)";

}  // namespace engine::gl::shaders
