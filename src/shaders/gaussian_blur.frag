#version 440
// One pass of a separable Gaussian blur: `step` is one texel along the blur's direction.
// Texels past the source's edge repeat the edge, so the frame's borders do not darken. With a
// corner radius of zero or more, the result is clipped to a rectangle with rounded corners
// (antialiased over one pixel); a negative radius leaves it unclipped.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 step;
    float deviation;
    vec2 itemSize;
    float cornerRadius;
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
    float coverage = 1.0;
    if (cornerRadius >= 0.0) {
        vec2 halfSize = itemSize * 0.5;
        vec2 corner = abs(qt_TexCoord0 * itemSize - halfSize) - (halfSize - vec2(cornerRadius));
        float distance = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - cornerRadius;
        coverage = clamp(0.5 - distance, 0.0, 1.0);
    }
    fragColor = sum / total * coverage * qt_Opacity;
}
