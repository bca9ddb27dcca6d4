#version 440
// One pass of a separable Gaussian blur: `step` is one texel along the blur's direction.
// Texels past the source's edge repeat the edge, so the frame's borders do not darken.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 step;
    float deviation;
};
layout(binding = 1) uniform sampler2D source;

// The widest kernel drawn: two deviations each side of 20 texels.
const int maxReach = 40;

void main() {
    float sigma = max(deviation, 0.001);
    float reach = ceil(sigma * 2.0);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -maxReach; i <= maxReach; ++i) {
        float offset = float(i);
        if (abs(offset) > reach)
            continue;
        float weight = exp(-offset * offset / (2.0 * sigma * sigma));
        sum += texture(source, qt_TexCoord0 + step * offset) * weight;
        total += weight;
    }
    fragColor = sum / total * qt_Opacity;
}
