// The resolved map, blurred by a Gaussian of gaussian_radius pixels (none at 0 or below).
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;
uniform vec2 screen_size;
uniform float gaussian_radius;

void main() {
	if(!(gaussian_radius > 0.0)) {
		frag_color = vec4(texture(texture_sampler, tex_coord).rgb, 1.0);
		return;
	}
	vec2 texel = 1.0 / screen_size;
	int reach = int(min(ceil(gaussian_radius * 2.0), 8.0));
	float two_sigma_squared = 2.0 * gaussian_radius * gaussian_radius;
	vec3 sum = vec3(0.0);
	float weights = 0.0;
	for(int y = -reach; y <= reach; ++y) {
		for(int x = -reach; x <= reach; ++x) {
			float w = exp(-float(x * x + y * y) / two_sigma_squared);
			sum += w * texture(texture_sampler, tex_coord + vec2(float(x), float(y)) * texel).rgb;
			weights += w;
		}
	}
	frag_color = vec4(sum / weights, 1.0);
}
