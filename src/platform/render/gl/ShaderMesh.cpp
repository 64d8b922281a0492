/*
 * Shades lit instanced meshes and fills the shadow map they read. The vertex stage places each
 * instance, converts its colour to linear and works out shadow coordinates; the fragment stage
 * lights, tone-maps, converts to display values and then applies fog. The depth pair draws the
 * same geometry from the light's side, and its result is what uShadowMap is sampled for.
 * FB_SHADOWS must have the same value in both mesh stages, because it adds vShadowCoord to their
 * interface.
 */
#include "platform/render/gl/ShaderSources.h"

namespace engine::gl::shaders {

// The locations must agree with the kAttr constants in ShaderSources.h, with the four model
// columns at 2 to 5. For a scale of 2 along x, m[0] has squared length 4, so a normal of (1,0,0)
// is scaled to 0.25 and comes out as 0.5, the inverse scale; the fragment stage normalizes it. The
// shadow lookup offset runs from 0.5 times uShadowRange.x facing the light to 1.5 times at grazing
// light or beyond.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;

uniform mat4 uViewProj;
#if FB_SHADOWS
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;     // towards the light
uniform vec2 uShadowRange;  // normal offset (world), fade-out distance
out vec3 vShadowCoord;
#endif

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vParams;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals through rotation and scale: dividing by the squared axis lengths is the inverse
    // transpose for any rotation-times-scale matrix, without a per-vertex inverse.
    mat3 m = mat3(model);
    vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal * invScale2);
    vWorldPos = world.xyz;
    vColor = vec4(pow(iColor.rgb, vec3(2.2)), iColor.a);  // linear, once per vertex
    vParams = iParams;
    gl_Position = uViewProj * world;
#if FB_SHADOWS
    // The shadow map's coordinates, worked out here rather than for every pixel: the light's
    // projection is affine, so interpolating them is exact. Pushing the lookup point along the
    // normal, more at grazing light, keeps surfaces from shadowing themselves without
    // detaching contact shadows.
    vec3 n = normalize(vNormal);
    float ndl = clamp(dot(n, uLightDir), 0.0, 1.0);
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowRange.x * (1.5 - ndl), 1.0)).xyz;
#endif
}
)";

// Shadows are sampled only on receiving surfaces that face the light, and points outside the map
// count as lit. With a fade-out distance of 40, shadows start fading at 34 and are gone at 40. The
// highlight exponent runs from 4 at smoothness 0 to 1024 at 1. Emission blends back to the base
// colour after the soft shoulder, so a value of 1 shows the colour unlit. Fog comes after the
// gamma step because uFogColor is already sRGB.
const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
#if FB_SHADOWS
in vec3 vShadowCoord;
#endif
in vec4 vColor;        // linear
flat in vec4 vParams;  // smoothness, emission, rim, receives shadows

uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;     // linear, times intensity
uniform vec3 uAmbientSky;     // linear
uniform vec3 uAmbientGround;  // linear
uniform vec3 uCameraPos;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;         // strength, texel size
uniform vec2 uShadowRange;    // normal offset (world), fade-out distance
uniform vec3 uFog;            // density, start, enabled
uniform vec3 uFogColor;       // sRGB

out vec4 fragColor;

#if FB_SHADOWS
float SampleShadow() {
    vec3 c = vShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One tap: the depth-compare sampler filters it (a 2x2 comparison, bilinearly weighted),
    // which is the soft edge a phone can afford on every lit pixel.
    return textureLod(uShadowMap, vec3(c.xy, c.z - 0.0004), 0.0);
}
#endif

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPos - vWorldPos;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-5);
    vec3 base = vColor.rgb;

    float ndl = dot(n, uLightDir);
    float diffuse = clamp(ndl, 0.0, 1.0);
    float lit = 1.0;
#if FB_SHADOWS
    if (vParams.w > 0.5 && diffuse > 0.0) {
        float s = SampleShadow();
        float fade = clamp((dist - uShadowRange.y * 0.85) / (uShadowRange.y * 0.15), 0.0, 1.0);
        lit = mix(s, 1.0, fade);
    }
#endif
    float direct = diffuse * (1.0 - uShadow.x * (1.0 - lit));

    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float smoothness = vParams.x;
    vec3 h = normalize(uLightDir + v);
    float power = exp2(2.0 + smoothness * 8.0);
    float specular = pow(max(dot(n, h), 0.0), power) * smoothness * 0.6;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * vParams.z;

    vec3 color = base * (ambient + uLightColor * direct) + uLightColor * specular * direct + uAmbientSky * rim * 0.5;
    // Soft shoulder instead of a hard clip: bright colours keep their hue under strong light.
    color = vec3(1.0) - exp(-color * 1.4);
    color = mix(color, base, vParams.y);
    vec3 display = pow(color, vec3(1.0 / 2.2));

    if (uFog.z > 0.5) {
        float f = max(dist - uFog.y, 0.0) * uFog.x;
        display = mix(display, uFogColor, 1.0 - exp(-f * f));
    }
    fragColor = vec4(display, vColor.a);
}
)";

// Keeps the mesh shader's locations for position and model columns, so both passes can read the
// same attribute layout; normal, colour and parameters are left out because only depth is written.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;

uniform mat4 uLightViewProj;

void main() {
    gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Depth only: no colour output, so software GL can skip fragment shading altogether.
const char* const kDepthFragment = R"(
void main() {}
)";

}  // namespace engine::gl::shaders
