/*
 * Draws the sky as a function of view direction, and particles as quads turned to the camera. The
 * sky needs no vertex buffer: its vertex stage makes a triangle from gl_VertexID and the fragment
 * stage turns each screen point back into a world direction. FB_NIGHT and FB_CLOUDS compile in the
 * stars with the moon, and the clouds. The particle stages pass a corner position and a camera
 * distance along for the round shape and the fog.
 */
#include "platform/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), so the draw needs three vertices and no
// attributes. With z equal to w the depth is 1.0.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Layers are painted in order: gradient, sun, stars, moon, then clouds, so clouds can cover the
// rest. uRotation turns only rd, which places stars and clouds; the sun, moon and gradient use the
// unrotated d. The moon stands opposite the sun horizontally and stays above the horizon: a sun at
// (0.6,-0.8,0) gives (-0.6,1.15,0) before normalizing. Cloud cover from 0 to 1 lowers the noise
// threshold from 0.68 to 0.36, and the added 0.12 keeps uv finite at the horizon.
const char* const kSkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInvViewProjRot;  // inverse of projection times the view's rotation
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform vec3 uSunDir;          // towards the sun
uniform vec4 uSky;             // sun disc cosine, sun glow, cloud cover, stars
uniform float uRotation;       // radians about the vertical axis

out vec4 fragColor;

float Hash13(vec3 p3) {
    p3 = fract(p3 * 0.1031);
    p3 += dot(p3, p3.zyx + 31.32);
    return fract((p3.x + p3.y) * p3.z);
}

#if FB_CLOUDS
float Hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash12(i), Hash12(i + vec2(1.0, 0.0)), u.x),
               mix(Hash12(i + vec2(0.0, 1.0)), Hash12(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Fbm(vec2 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 5; ++i) {
        sum += amp * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        amp *= 0.5;
    }
    return sum;
}
#endif

void main() {
    vec4 far = uInvViewProjRot * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);

    vec3 color;
    if (d.y >= 0.0) color = mix(uHorizon, uZenith, pow(d.y, 0.5));
    else color = mix(uHorizon, uGround, smoothstep(0.02, 0.4, -d.y));

    float c = cos(uRotation), s = sin(uRotation);
    vec3 rd = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);

    float sunDot = dot(d, uSunDir);
    color += uSunColor * uSky.y * pow(max(sunDot, 0.0), 6.0) * 0.45;
    if (d.y > -0.02) color = mix(color, uSunColor * 1.1, smoothstep(uSky.x - 0.0005, uSky.x, sunDot));

#if FB_NIGHT
    if (d.y > 0.0) {
        vec3 grid = rd * 90.0;
        vec3 cell = floor(grid);
        float h = Hash13(cell);
        float star = step(0.992, h) * smoothstep(0.32, 0.0, length(fract(grid) - 0.5));
        color += vec3(star) * uSky.w * (0.5 + 0.5 * fract(h * 97.0)) * smoothstep(0.0, 0.25, d.y);
    }

    {
        vec3 moonDir = normalize(vec3(-uSunDir.x, abs(uSunDir.y) + 0.35, -uSunDir.z));
        float m = dot(d, moonDir);
        color += vec3(0.20, 0.22, 0.32) * pow(max(m, 0.0), 48.0) * 0.6;
        color = mix(color, vec3(0.96, 0.95, 0.86), smoothstep(0.9986, 0.9989, m));
    }
#endif

#if FB_CLOUDS
    if (d.y > 0.0) {
        vec2 uv = rd.xz / (rd.y + 0.12) * 0.8;
        float n = Fbm(uv + vec2(3.1, 1.3));
        float threshold = 0.68 - 0.32 * uSky.z;
        float cover = smoothstep(threshold, threshold + 0.2, n) * smoothstep(0.0, 0.18, d.y);
        vec3 cloud = mix(uCloudColor * 0.8, uCloudColor, smoothstep(threshold, threshold + 0.4, n));
        color = mix(color, cloud, cover * 0.92);
    }
#endif
    fragColor = vec4(color, 1.0);
}
)";

// Corners are offset along the camera's axes by half the diameter, so a size of 2 moves corner
// (1,1) one unit right and one unit up.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 iPosSize;  // world position, diameter
layout(location = 2) in vec4 iColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;

out vec2 vCorner;
out vec4 vColor;
out float vDist;

void main() {
    vec3 world = iPosSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (iPosSize.w * 0.5);
    vCorner = aCorner;
    vColor = iColor;
    vDist = length(world - uCameraPos);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Colours are used as given, without the mesh shader's linear conversion. Fog tints the colour but
// leaves alpha alone.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDist;

uniform vec3 uFog;       // density, start, enabled
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
    float r = length(vCorner);
    float alpha = smoothstep(1.0, 0.55, r) * vColor.a;
    if (alpha <= 0.002) discard;
    vec3 color = mix(vColor.rgb, min(vColor.rgb * 1.25 + 0.08, vec3(1.0)), smoothstep(0.6, 0.0, r));
    if (uFog.z > 0.5) {
        float f = max(vDist - uFog.y, 0.0) * uFog.x;
        color = mix(color, uFogColor, 1.0 - exp(-f * f));
    }
    fragColor = vec4(color, alpha);
}
)";

}  // namespace engine::gl::shaders
