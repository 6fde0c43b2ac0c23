// The resolved map, blurred by a Gaussian of gaussian_radius pixels (none at 0 or below).
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;
uniform float gaussian_radius;

void main() {
	if(!(gaussian_radius > 0.0)) {
		frag_color = vec4(texture(texture_sampler, tex_coord).rgb, 1.0);
		return;
	}
	// The taps fall on texel centres: read whole texels, clamped to the edge as the sampler would.
	ivec2 last = textureSize(texture_sampler, 0) - ivec2(1);
	ivec2 centre = ivec2(gl_FragCoord.xy);
	int reach = int(min(ceil(gaussian_radius * 2.0), 8.0));
	float two_sigma_squared = 2.0 * gaussian_radius * gaussian_radius;
	// The weight at (x, y) is the weight at x times the weight at y: one exponential per distance.
	float along[17];
	float line = 0.0;
	for(int i = 0; i <= 2 * reach; ++i) {
		float d = float(i - reach);
		along[i] = exp(-d * d / two_sigma_squared);
		line += along[i];
	}
	vec3 sum = vec3(0.0);
	for(int y = -reach; y <= reach; ++y) {
		int row = clamp(centre.y + y, 0, last.y);
		vec3 row_sum = vec3(0.0);
		for(int x = -reach; x <= reach; ++x)
			row_sum += along[x + reach] * texelFetch(texture_sampler, ivec2(clamp(centre.x + x, 0, last.x), row), 0).rgb;
		sum += along[y + reach] * row_sum;
	}
	frag_color = vec4(sum / (line * line), 1.0);
}
