// The multisampled layer of what has edges (drawn premultiplied by its coverage over a transparent
// clear) resolved by the mean of its samples, to be blended over the surface drawn once a pixel:
// the same as resolving those layers drawn over the surface sample by sample.
#extension GL_ARB_texture_multisample : enable
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2DMS layer_sampler;
uniform int sample_count;

void main() {
	ivec2 at = ivec2(gl_FragCoord.xy);
	vec4 sum = vec4(0.0);
	for(int i = 0; i < sample_count; ++i)
		sum += texelFetch(layer_sampler, at, i);
	frag_color = sum / float(max(sample_count, 1));
}
