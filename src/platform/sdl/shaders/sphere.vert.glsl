// The quad stands across the sphere's centre, square to the ray from the eye to it, and is as
// big as the cone from the eye round the sphere's bounding ball is there. The rays through it
// are worked out per corner: in the sphere's own space they are straight lines, so the
// rasteriser's perspective-correct interpolation gives every pixel its exact ray.
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centreAndHalfSize;
layout(location = 2) in vec3 inverseModel0;
layout(location = 3) in vec3 inverseModel1;
layout(location = 4) in vec3 inverseModel2;
layout(location = 5) in vec3 normalMatrix0;
layout(location = 6) in vec3 normalMatrix1;
layout(location = 7) in vec3 normalMatrix2;
layout(location = 8) in vec4 baseColor;
layout(location = 9) in vec4 shadeAndGloss;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform vec3 cameraUp;
uniform vec3 toLight;
out vec3 vRay;       // in the sphere's space, from the eye to this point of the quad
out vec3 vToEye;     // in the world, the way to the eye from here (unit length)
out vec3 vHalf;      // half-way between that and the light (unit length)
out vec2 vClipDepth; // this point's clip-space z and w
flat out vec3 vEye;  // in the sphere's space, where the eye is
flat out vec3 vNormalMatrix0;
flat out vec3 vNormalMatrix1;
flat out vec3 vNormalMatrix2;
flat out vec4 vBase;
flat out vec4 vShadeAndGloss;
void main() {
    vec3 centre = centreAndHalfSize.xyz;
    vec3 forward = normalize(centre - cameraPosition);
    vec3 right = normalize(cross(cameraUp, forward));
    vec3 up = cross(forward, right);
    vec3 world = centre + (right * corner.x + up * corner.y) * centreAndHalfSize.w;
    mat3 inverseModel = mat3(inverseModel0, inverseModel1, inverseModel2);
    vRay = inverseModel * (world - cameraPosition);
    vEye = inverseModel * (cameraPosition - centre);
    // Across a ball the way to the eye turns by a few degrees at most: per corner is enough.
    vToEye = normalize(cameraPosition - world);
    vHalf = normalize(toLight + vToEye);
    vNormalMatrix0 = normalMatrix0;
    vNormalMatrix1 = normalMatrix1;
    vNormalMatrix2 = normalMatrix2;
    vBase = baseColor;
    vShadeAndGloss = shadeAndGloss;
    gl_Position = viewProjection * vec4(world, 1.0);
    vClipDepth = gl_Position.zw;
}
