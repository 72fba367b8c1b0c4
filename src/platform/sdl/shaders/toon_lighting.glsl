// Glossy toy plastic, the one look of the meshes and the spheres: a soft toon ramp from the shade
// colour to the base colour under the key light, the underside a little darker, a cool rim where
// the surface turns away, and a crisp specular spot.

// What changes slowly over the surface, at a point of unit normal n seen along toEye (unit
// length): the ramp from shade to base, the underside's darkening and the rim's strength.
vec3 ToonShading(vec3 n, vec3 toEye, vec3 toLight) {
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    return vec3(smoothstep(-0.45, 0.35, dot(n, toLight)), mix(0.8, 1.0, smoothstep(-0.9, 0.0, n.y)),
                edge * edge * edge * 0.6);
}

// The colour under that shading, with the spot where the normal meets the way half-way between
// eye and light (cosHalf, the cosine between them), as bright as gloss says.
vec3 ToonColor(vec3 shading, vec3 shade, vec3 base, vec3 rim, float cosHalf, float gloss) {
    vec3 color = mix(shade, base, shading.x) * shading.y + rim * shading.z;
    float spot = smoothstep(0.975, 0.995, cosHalf);
    return mix(color, vec3(1.0), spot * gloss);
}
