// One direction of the map's blur, a Gaussian being separable: the resolved map's rows (step (1, 0))
// into the intermediate target, then its columns (step (0, 1)) into the target, by the weights of one
// row of the kernel, taps on texel centres clamped to the edge. Its own program: a branch on the pass
// would cost the software rasteriser both sides. BLUR_REACH, the taps on each side, is defined by the
// program's maker: the loop runs a number known when it is compiled.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;
uniform ivec2 blur_step;
// By distance from the centre, normalised over the row.
uniform float blur_weights[9];

void main() {
	ivec2 last = textureSize(texture_sampler, 0) - ivec2(1);
	ivec2 centre = ivec2(gl_FragCoord.xy);
	vec3 sum = blur_weights[0] * texelFetch(texture_sampler, clamp(centre, ivec2(0), last), 0).rgb;
	for(int i = 1; i <= BLUR_REACH; ++i) {
		vec3 before = texelFetch(texture_sampler, clamp(centre - i * blur_step, ivec2(0), last), 0).rgb;
		vec3 after = texelFetch(texture_sampler, clamp(centre + i * blur_step, ivec2(0), last), 0).rgb;
		sum += blur_weights[i] * (before + after);
	}
	frag_color = vec4(sum, 1.0);
}
