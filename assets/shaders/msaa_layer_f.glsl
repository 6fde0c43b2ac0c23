// The multisampled layer of what has edges (drawn premultiplied by its coverage over a transparent
// clear) resolved by the mean of its samples, to be blended over the surface drawn once a pixel:
// the same as resolving those layers drawn over the surface sample by sample. SAMPLE_COUNT, the
// target's, is defined by the program's maker.
#extension GL_ARB_texture_multisample : enable
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2DMS layer_sampler;

void main() {
	ivec2 at = ivec2(gl_FragCoord.xy);
	vec4 sum = vec4(0.0);
	for(int i = 0; i < SAMPLE_COUNT; ++i)
		sum += texelFetch(layer_sampler, at, i);
	frag_color = sum / float(SAMPLE_COUNT);
}
