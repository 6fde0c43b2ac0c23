// Label glyph quads and their upload.
#include "mapview/label_meshes.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "mapview/map_gl.hpp"
#include "text/fonts.hpp"
#include "text/names.hpp"
#include "text/shaping.hpp"

namespace map {

namespace {

constexpr float golden = 1.618034f;
// The longest walk along a curve, in steps: far beyond any label's (about 32 per glyph), it only bounds
// the work on a curve whose steps have no length.
constexpr int64_t walk_step_limit = int64_t(1) << 20;

bool finite_line(text_line const& l) noexcept {
	for(float c : l.coefficients)
		if(!std::isfinite(c))
			return false;
	return std::isfinite(l.origin.x) && std::isfinite(l.origin.y) && std::isfinite(l.size.x) && std::isfinite(l.size.y);
}

// A curve as it is drawn: f(t) = c0 + c1 t + c2 t^2 + c3 t^3 across the line's box, walked in steps of
// `step`; a step's value is twice its length in map pixels.
struct curve {
	std::array<float, 4> c;
	float width;
	float height;
	float step;

	float f(float t) const noexcept {
		return c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t;
	}
	float slope(float t) const noexcept {
		return c[1] + 2.0f * c[2] * t + 3.0f * c[3] * t * t;
	}
	float segment(float t) const noexcept {
		float const dy = (f(t) - f(t + step)) * height;
		float const dx = step * width;
		return 2.0f * std::sqrt(dy * dy + dx * dx);
	}
	// The sum of the segments from t0 up to and including the first whose end passes t1.
	float length(float t0, float t1, int64_t segments) const noexcept {
		float total = 0.0f;
		float t = t0;
		for(int64_t i = 0; i <= segments; ++i) {
			total += segment(t);
			t += step;
			if(t > t1)
				break;
		}
		return total;
	}
	// Moves t on by a distance along the curve.
	void walk(float& t, float distance) const noexcept {
		float done = 0.0f;
		for(int64_t i = 0; i < walk_step_limit; ++i) {
			float const s = segment(t);
			if(!(s > 0.0f) || !std::isfinite(s))
				return;
			if(!(done + s < distance))
				break;
			done += s;
			t += step;
		}
		float const s = segment(t);
		if(s > 0.0f && std::isfinite(s))
			t += (distance - done) * step / s;
	}
};

// The six vertices of a quad at one glyph, in the order the text-line shaders expect.
void append_quad(std::vector<text_line_vertex>& out, glm::vec2 position, glm::vec2 direction, float size, uint16_t slot) {
	float const u = float(slot & 7) * 0.125f;
	float const v = float((slot >> 3) & 7) * 0.125f;
	struct corner {
		glm::vec2 at;
		glm::vec2 tex;
	};
	corner const corners[6] = {
		{{-1.0f, 1.0f}, {u, v}},
		{{-1.0f, -1.0f}, {u, v + 0.125f}},
		{{1.0f, -1.0f}, {u + 0.125f, v + 0.125f}},
		{{1.0f, -1.0f}, {u + 0.125f, v + 0.125f}},
		{{1.0f, 1.0f}, {u + 0.125f, v}},
		{{-1.0f, 1.0f}, {u, v}},
	};
	for(auto const& k : corners)
		out.push_back(text_line_vertex{position, k.at, direction, k.tex, size});
}

// The atlas record of a glyph that is drawn: none for the space, for a glyph the atlas never saw and
// for glyphs without a tile (their slot would show another glyph's cell).
text::glyph_position const* drawn_glyph(label_font const& f, uint32_t glyph) noexcept {
	if(glyph == f.space_glyph || !f.positions)
		return nullptr;
	auto const it = f.positions->find(glyph);
	if(it == f.positions->end() || !it->second.has_tile)
		return nullptr;
	return &it->second;
}

uint32_t texture_of(label_font const& f, uint16_t slot) noexcept {
	size_t const page = size_t(slot >> 6);
	return page < f.textures.size() ? f.textures[page] : 0u;
}

glm::vec2 unit_or_zero(float x, float y) noexcept {
	float const l = std::sqrt(x * x + y * y);
	return l > 0.0f && std::isfinite(l) ? glm::vec2(x / l, y / l) : glm::vec2(0.0f);
}

// Writes the quads of one line walking from `t`: offsets of the shaped glyphs are divided by
// `offset_scale`, and each glyph moves the pen by advance(glyph) + spacing.
template<typename advance_of>
void lay_glyphs(label_font const& f, text_line const& l, curve const& cv, float t, float size, float map_w, float map_h,
	float offset_scale, float spacing, advance_of&& advance, std::vector<text_line_vertex>& vertices,
	std::vector<uint32_t>& textures) {
	float const sigma = size / (2.0f * map_w);
	float const slope_ratio = l.size.x * (map_w / map_h) / l.size.y;
	auto const pen_at = [&](float at) { return glm::vec2(at * l.size.x, cv.f(at) * l.size.y); };
	for(auto const& g : l.glyphs) {
		if(auto const* a = drawn_glyph(f, g.glyph)) {
			float const gx = 2.0f * ((float(g.x_offset) / offset_scale + a->bearing_x) / 64.0f) + 1.0f;
			float const gy = 1.5f - 2.0f * (-(a->bearing_y - float(g.y_offset) / offset_scale) / 64.0f);
			float const d = cv.slope(t);
			glm::vec2 const tangent = unit_or_zero(slope_ratio, d);
			glm::vec2 const direction = unit_or_zero(l.size.x, d * l.size.y);
			// The quad's centre stands off the pen by its bearing and half its cell, in the quad's own
			// scale (half a cell is sigma of the map's width) along and across the tangent.
			glm::vec2 const position((l.origin.x + t * l.size.x) / map_w + sigma * (tangent.x * gx + tangent.y * gy),
				(l.origin.y + cv.f(t) * l.size.y) / map_h + sigma * (map_w / map_h) * (tangent.y * gx - tangent.x * gy));
			append_quad(vertices, position, direction, sigma, a->slot);
			textures.push_back(texture_of(f, a->slot));
		}
		float const pitch = advance(g) + spacing;
		glm::vec2 const from = pen_at(t);
		cv.walk(t, pitch);
		// On a bend the arc walked is longer than the straight way between the glyphs: the pen goes on
		// until that way is the glyph's own advance (walked distances are twice the map pixels), so
		// that letters never close up over each other.
		if(pitch > 0.0f) {
			for(int32_t i = 0; i < 16; ++i) {
				float const short_by = 0.5f * pitch - glm::length(pen_at(t) - from);
				if(!(short_by > 1e-4f * pitch))
					break;
				cv.walk(t, 2.0f * short_by);
			}
		}
	}
}

// Whether a line can carry glyphs: finite numbers, a box of some size and at least one glyph.
bool usable_line(text_line const& l) noexcept {
	return finite_line(l) && l.size.x > 0.0f && l.size.y > 0.0f && !l.glyphs.empty();
}

void upload(display_data const& d, mesh_slot slot, std::vector<text_line_vertex> const& vertices) {
	uint32_t const buffer = d.vertex_buffers[size_t(slot)];
	if(!d.loaded || buffer == 0 || vertices.empty())
		return;
	note_map_data_changed();
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(text_line_vertex)), vertices.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool map_font_loaded(text::font const& f) noexcept {
	return f.hb_font != nullptr;
}

bool letterspace_prevented(sys::state const& s) noexcept {
	auto const l = s.font_collection.current_locale;
	return l && s.container.locale_is_valid(l) && s.container.locale.prevent_letterspace.get(l);
}

} // namespace

label_font label_font_of(text::font const& f) noexcept {
	uint32_t const space = f.glyph_of(0x20);
	return label_font{&f.glyph_positions, f.textures, space};
}

std::string cut_label_text(std::string text, text::font const& map_font) {
	bool const has_ellipsis = map_font.glyph_of(0x2026) != 0;
	size_t const kept = max_label_characters - (has_ellipsis ? 1 : 3);
	// Counted in code points: every byte that does not continue a UTF-8 sequence starts one.
	size_t characters = 0;
	size_t cut = 0;
	for(size_t i = 0; i < text.size(); ++i) {
		if((uint8_t(text[i]) & 0xC0) == 0x80)
			continue;
		if(characters == kept)
			cut = i;
		if(++characters > max_label_characters) {
			text.resize(cut);
			text += has_ellipsis ? "\u2026" : "...";
			return text;
		}
	}
	return text;
}

float map_label_size(float z) noexcept {
	// The exponent in double and bounded before it becomes an integer: a tiny z gives a very negative one.
	double const raw = 5.0 * std::log(0.8 * double(z)) / std::log(double(golden));
	double const bounded = std::clamp(std::isnan(raw) ? 0.0 : raw, -1000.0, 1000.0);
	int32_t k = std::min(int32_t(std::round(bounded)), 45);
	if(k > 5)
		k = 5 * int32_t(std::round(double(k) / 5.0));
	return std::pow(golden, float(k) / 5.0f);
}

float map_label_size_cap(float zoom, float window_height, float map_height, float ui_scale) noexcept {
	float const per_map_pixel = zoom * window_height / map_height;
	float const cap = map_label_height_in_body_text * body_text_pixels * ui_scale / per_map_pixel;
	if(!(per_map_pixel > 0.0f) || !std::isfinite(cap) || !(cap > 0.0f))
		return std::numeric_limits<float>::infinity();
	return std::pow(golden, std::floor(5.0f * std::log(cap) / std::log(golden)) / 5.0f);
}

float province_label_size(float z) noexcept {
	return z > 200.0f ? 200.0f + (z - 200.0f) * 0.5f : z;
}

namespace {

// One map label laid at a size: the curve and where its walk starts, the letter spacing.
struct map_label_plan {
	curve cv;
	float t0 = 0.0f;
	float length = 0.0f;
	float text_width = 0.0f;
	float raw_size = 0.0f;
	bool usable = false;
};

map_label_plan plan_map_label(text_line const& l) noexcept {
	map_label_plan p{curve{l.coefficients, l.size.x, l.size.y, 0.0f}};
	if(!usable_line(l))
		return p;
	auto const& c = l.coefficients;
	bool const straight = c[2] == 0.0f && c[3] == 0.0f;
	curve& cv = p.cv;
	float t0 = 0.0f, t1 = 1.0f;
	if(straight) {
		if(c[1] > 0.01f) {
			t0 = -c[0] / c[1];
			t1 = (1.0f - c[0]) / c[1];
		} else if(c[1] < -0.01f) {
			t0 = (1.0f - c[0]) / c[1];
			t1 = -c[0] / c[1];
		}
	} else {
		auto const inside = [&](float t) {
			float const v = cv.f(t);
			return v >= 0.0f && v <= 1.0f;
		};
		while(!inside(t0) && t0 < 1.0f)
			t0 += 0.005f;
		while(!inside(t1) && t1 > 0.0f)
			t1 -= 0.005f;
	}
	t0 = std::clamp(t0, 0.0f, 1.0f);
	t1 = std::clamp(t1, 0.0f, 1.0f);
	if(!(t0 < t1))
		return p;

	size_t const n = l.glyphs.size();
	float const text_width = text::glyph_run_width(l.glyphs, 0, n, 1.0f);
	if(!(text_width > 0.0f) || !std::isfinite(text_width))
		return p;
	cv.step = (t1 - t0) / (32.0f * float(n));
	float length;
	if(straight) {
		float const dx = (t1 - t0) * l.size.x;
		float const dy = (cv.f(t1) - cv.f(t0)) * l.size.y;
		length = 2.0f * std::sqrt(dx * dx + dy * dy);
	} else {
		length = cv.length(t0, t1, int64_t(32 * n));
	}
	if(!(length > 0.0f) || !std::isfinite(length))
		return p;
	float const z = length / text_width;
	if(!std::isfinite(z))
		return p;
	p.t0 = t0;
	p.length = length;
	p.text_width = text_width;
	p.raw_size = z;
	p.usable = true;
	return p;
}

// The quads of a planned label at the size zq, centred on its curve with the spacing that size leaves.
void lay_map_label(label_font const& f, text_line const& l, map_label_plan const& p, float zq, float map_w, float map_h,
	bool prevent_letterspace, std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures) {
	float spacing = std::clamp((p.raw_size - zq) * 0.75f * 0.5f, 0.0f, 2.0f * zq);
	if(prevent_letterspace)
		spacing = 0.0f;
	float t = p.t0;
	p.cv.walk(t, ((p.length - (2.0f * spacing + zq) * p.text_width) + spacing) * 0.5f);
	lay_glyphs(f, l, p.cv, t, zq, map_w, map_h, 256.0f, spacing,
		[&](text::shaped_glyph const& g) { return (float(g.x_advance) / 256.0f) * zq / 64.0f; }, vertices, textures);
}

// How far a label steps down to clear the labels laid before it: by fifths of a power of the size
// scale, down to the size's 1 / 1.618034.
constexpr int32_t shrink_steps = 5;

} // namespace

void label_quad_boxes(std::span<text_line_vertex const> vertices, float map_w, float map_h, std::vector<label_box>& out) {
	for(size_t q = 0; q + 6 <= vertices.size(); q += 6) {
		// The six vertices of a quad share anchor, direction and size; its corners lie size * W map
		// pixels along and across the direction from the anchor (as the text-line shader spreads them).
		auto const& v = vertices[q];
		float const half = v.size * map_w;
		glm::vec2 const reach(half * (std::abs(v.direction.x) + std::abs(v.direction.y)));
		glm::vec2 const at(v.position.x * map_w, v.position.y * map_h);
		out.push_back(label_box{at - reach, at + reach});
	}
}

bool label_boxes_overlap(label_box const& a, label_box const& b) noexcept {
	return a.low.x < b.high.x && b.low.x < a.high.x && a.low.y < b.high.y && b.low.y < a.high.y;
}

void build_map_label_quads(label_font const& f, std::span<text_line const> lines, float map_w, float map_h,
	bool prevent_letterspace, std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures, float size_cap) {
	std::vector<map_label_plan> plans;
	plans.reserve(lines.size());
	for(auto const& l : lines)
		plans.push_back(plan_map_label(l));

	// Labels are laid larger box first (ties by list order); a label that would cover one laid before
	// steps down in size and is left out when even the smallest step covers it.
	std::vector<uint32_t> order;
	for(uint32_t i = 0; i < uint32_t(lines.size()); ++i)
		if(plans[i].usable)
			order.push_back(i);
	std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
		float const area_a = lines[a].size.x * lines[a].size.y;
		float const area_b = lines[b].size.x * lines[b].size.y;
		return area_a != area_b ? area_a > area_b : a < b;
	});

	struct laid {
		size_t first_vertex = 0;
		size_t vertex_count = 0;
	};
	std::vector<laid> placed(lines.size());
	std::vector<text_line_vertex> scratch_vertices;
	std::vector<uint32_t> scratch_textures;
	std::vector<text_line_vertex> trial_vertices;
	std::vector<uint32_t> trial_textures;
	std::vector<label_box> boxes;        // every glyph box laid so far
	std::vector<label_box> extents;      // per laid label: the box around its glyph boxes ...
	std::vector<size_t> box_firsts;      // ... and where its glyph boxes start in `boxes`
	std::vector<label_box> trial_boxes;
	float const step = std::pow(golden, -0.2f);
	for(auto i : order) {
		float const full = std::min(map_label_size(plans[i].raw_size), size_cap);
		for(int32_t k = 0; k <= shrink_steps; ++k) {
			trial_vertices.clear();
			trial_textures.clear();
			trial_boxes.clear();
			lay_map_label(f, lines[i], plans[i], full * std::pow(step, float(k)), map_w, map_h, prevent_letterspace,
				trial_vertices, trial_textures);
			label_quad_boxes(trial_vertices, map_w, map_h, trial_boxes);
			label_box e{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
			for(auto const& b : trial_boxes) {
				e.low = glm::min(e.low, b.low);
				e.high = glm::max(e.high, b.high);
			}
			bool covers = false;
			for(size_t j = 0; j < extents.size() && !covers; ++j) {
				if(!label_boxes_overlap(e, extents[j]))
					continue;
				size_t const end = j + 1 < box_firsts.size() ? box_firsts[j + 1] : boxes.size();
				for(size_t b = box_firsts[j]; b < end && !covers; ++b)
					for(auto const& tb : trial_boxes)
						if(label_boxes_overlap(tb, boxes[b])) {
							covers = true;
							break;
						}
			}
			if(covers)
				continue;
			if(!trial_boxes.empty()) {
				extents.push_back(e);
				box_firsts.push_back(boxes.size());
				boxes.insert(boxes.end(), trial_boxes.begin(), trial_boxes.end());
			}
			placed[i] = laid{scratch_vertices.size(), trial_vertices.size()};
			scratch_vertices.insert(scratch_vertices.end(), trial_vertices.begin(), trial_vertices.end());
			scratch_textures.insert(scratch_textures.end(), trial_textures.begin(), trial_textures.end());
			break;
		}
	}
	// The quads go out in list order.
	for(size_t i = 0; i < lines.size(); ++i) {
		auto const& p = placed[i];
		vertices.insert(vertices.end(), scratch_vertices.begin() + ptrdiff_t(p.first_vertex),
			scratch_vertices.begin() + ptrdiff_t(p.first_vertex + p.vertex_count));
		textures.insert(textures.end(), scratch_textures.begin() + ptrdiff_t(p.first_vertex / 6),
			scratch_textures.begin() + ptrdiff_t((p.first_vertex + p.vertex_count) / 6));
	}
}

void build_province_label_quads(label_font const& f, std::span<text_line const> lines, float map_w, float map_h,
	std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures) {
	for(auto const& l : lines) {
		if(!usable_line(l))
			continue;
		size_t const n = l.glyphs.size();
		float const text_width = text::glyph_run_width(l.glyphs, 0, n, 1.0f);
		if(!(text_width > 0.0f) || !std::isfinite(text_width))
			continue;
		curve const cv{l.coefficients, l.size.x, l.size.y, 1.0f / (32.0f * float(n))};
		float const length = cv.length(0.0f, 1.0f, int64_t(32 * n));
		if(!(length > 0.0f) || !std::isfinite(length))
			continue;
		float const z = province_label_size(0.85f * length / text_width);
		if(!std::isfinite(z))
			continue;
		float t = 0.0f;
		cv.walk(t, (length - z * text_width) * 0.5f);
		// A glyph's quad is z map pixels wide over the 64 units of its atlas cell: its atlas advance
		// is advance * z / 64 pixels, twice that walked.
		lay_glyphs(f, l, cv, t, z, map_w, map_h, 4.0f, 0.0f,
			[&](text::shaped_glyph const& g) {
				float advance = 0.0f;
				if(f.positions)
					if(auto const it = f.positions->find(g.glyph); it != f.positions->end())
						advance = it->second.advance;
				return advance * z / 32.0f;
			},
			vertices, textures);
	}
}

void sort_label_quads(std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures) {
	size_t const quads = textures.size();
	std::vector<uint32_t> order(quads);
	std::iota(order.begin(), order.end(), 0u);
	std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return textures[a] > textures[b]; });
	std::vector<text_line_vertex> sorted_vertices;
	sorted_vertices.reserve(quads * 6);
	std::vector<uint32_t> sorted_textures;
	sorted_textures.reserve(quads);
	for(auto q : order) {
		sorted_textures.push_back(textures[q]);
		for(size_t v = 0; v < 6; ++v)
			sorted_vertices.push_back(vertices[size_t(q) * 6 + v]);
	}
	vertices.swap(sorted_vertices);
	textures.swap(sorted_textures);
}

namespace {

label_lines& kept_lines(display_data& d) {
	if(!d.label_sources)
		d.label_sources = std::make_shared<label_lines>();
	return *d.label_sources;
}

glm::vec2 map_size_of(sys::state const& s) noexcept {
	return glm::vec2(float(s.world_map.size_x), float(s.world_map.size_y));
}

} // namespace

void keep_map_label_lines(display_data& d, sys::state const& s, std::vector<text_line> lines) {
	auto& k = kept_lines(d);
	k.map_lines = std::move(lines);
	k.prevent_letterspace = letterspace_prevented(s);
	k.map_size = map_size_of(s);
}

void keep_province_label_lines(display_data& d, sys::state const& s, std::vector<text_line> lines) {
	auto& k = kept_lines(d);
	k.province_lines = std::move(lines);
	k.province_map_size = map_size_of(s);
}

void make_map_label_list(display_data& d, sys::state& s) {
	d.map_label_vertices.clear();
	d.map_label_textures.clear();
	auto& f = text::get_font(s, text::font_kind::map);
	if(auto const* k = d.label_sources.get(); k && map_font_loaded(f) && k->map_size.x != 0.0f && k->map_size.y != 0.0f) {
		build_map_label_quads(label_font_of(f), k->map_lines, k->map_size.x, k->map_size.y, k->prevent_letterspace,
			d.map_label_vertices, d.map_label_textures, k->size_cap);
		sort_label_quads(d.map_label_vertices, d.map_label_textures);
	}
	d.map_label_firsts.assign(d.map_label_textures.size(), 0);
	d.map_label_counts.assign(d.map_label_textures.size(), 0);
	upload(d, mesh_slot::map_labels, d.map_label_vertices);
}

void make_province_label_list(display_data& d, sys::state& s) {
	d.province_label_vertices.clear();
	d.province_label_textures.clear();
	auto& f = text::get_font(s, text::font_kind::map);
	if(auto const* k = d.label_sources.get();
		k && map_font_loaded(f) && k->province_map_size.x != 0.0f && k->province_map_size.y != 0.0f) {
		build_province_label_quads(label_font_of(f), k->province_lines, k->province_map_size.x, k->province_map_size.y,
			d.province_label_vertices, d.province_label_textures);
		sort_label_quads(d.province_label_vertices, d.province_label_textures);
	}
	d.province_label_firsts.assign(d.province_label_textures.size(), 0);
	d.province_label_counts.assign(d.province_label_textures.size(), 0);
	upload(d, mesh_slot::province_labels, d.province_label_vertices);
}

void set_text_lines(display_data& d, sys::state& s, std::span<text_line const> lines) {
	keep_map_label_lines(d, s, std::vector<text_line>(lines.begin(), lines.end()));
	make_map_label_list(d, s);
}

void set_province_text_lines(display_data& d, sys::state& s, std::span<text_line const> lines) {
	keep_province_label_lines(d, s, std::vector<text_line>(lines.begin(), lines.end()));
	make_province_label_list(d, s);
}

bool follow_label_size_cap(display_data& d, float size_cap) {
	auto& k = kept_lines(d);
	if(k.size_cap == size_cap)
		return false;
	k.size_cap = size_cap;
	return true;
}

void upload_label_lists(display_data const& d) {
	upload(d, mesh_slot::map_labels, d.map_label_vertices);
	upload(d, mesh_slot::province_labels, d.province_label_vertices);
}

void collect_province_labels(sys::state& s, display_data& d) {
	std::vector<text_line> lines;
	auto& f = text::get_font(s, text::font_kind::map);
	if(map_font_loaded(f)) {
		auto const& c = s.container;
		for(auto p : c.province_range()) {
			auto const name = c.province.name[p];
			if(!name)
				continue;
			text_line l;
			text::shape_bidi_runs(f, s, text::font_kind::map, l.glyphs, cut_label_text(text::key_to_plain_string(s, name), f));
			glm::vec2 const mid = c.province.mid_point[p];
			l.origin = glm::vec2(mid.x - 5.0f, mid.y);
			l.size = glm::vec2(10.0f, 10.0f);
			lines.push_back(std::move(l));
		}
	}
	keep_province_label_lines(d, s, std::move(lines));
}

void update_province_labels(sys::state& s, display_data& d) {
	collect_province_labels(s, d);
	make_province_label_list(d, s);
}

} // namespace map
