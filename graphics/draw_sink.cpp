// The drawing seam: which form the state draws through, and the recording form.
#include "graphics/draw_sink.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ogl {

draw_sink const& current_draw_sink(sys::state const& state) {
	auto const* s = state.gl_data.sink;
	return s ? *s : gl_draw_sink();
}

void install_draw_sink(sys::state& state, draw_sink const* sink) {
	state.gl_data.sink = sink;
}

namespace {

std::vector<draw_record>& out(void* context) {
	return static_cast<recording_sink*>(context)->mutable_records();
}

draw_record quad(primitive kind, float x, float y, float w, float h, uint32_t texture, uint8_t rotation, bool flipped,
		bool rtl) {
	draw_record r;
	r.kind = kind;
	r.x = x;
	r.y = y;
	r.width = w;
	r.height = h;
	r.texture = texture;
	r.rotation = rotation;
	r.flipped = flipped;
	r.right_to_left = rtl;
	return r;
}

draw_sink recording_table(void* context) {
	draw_sink t;
	t.context = context;
	t.textured_quad = [](void* c, sys::state&, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
			uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::textured_quad, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		out(c).push_back(std::move(r));
	};
	t.progress_quad = [](void* c, sys::state&, uint8_t mod, float progress, float x, float y, float w, float h,
			uint32_t tex, uint32_t second, uint8_t rot, bool flip, bool rtl, bool vertical) {
		auto r = quad(primitive::progress_quad, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.value = progress;
		r.second_texture = second;
		r.vertical = vertical;
		out(c).push_back(std::move(r));
	};
	t.masked_quad = [](void* c, sys::state&, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
			uint32_t mask, uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::masked_quad, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.second_texture = mask;
		out(c).push_back(std::move(r));
	};
	t.tinted_quad = [](void* c, sys::state&, float x, float y, float w, float h, color3 tint, uint32_t tex,
			uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::tinted_quad, x, y, w, h, tex, rot, flip, rtl);
		r.colour = tint;
		out(c).push_back(std::move(r));
	};
	t.sprite_frame = [](void* c, sys::state&, uint8_t mod, int32_t frame, int32_t count, float x, float y, float w,
			float h, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::sprite_frame, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.frame = frame;
		r.frame_count = count;
		out(c).push_back(std::move(r));
	};
	t.tinted_sprite_frame = [](void* c, sys::state&, int32_t frame, int32_t count, float x, float y, float w,
			float h, color3 tint, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::tinted_sprite_frame, x, y, w, h, tex, rot, flip, rtl);
		r.frame = frame;
		r.frame_count = count;
		r.colour = tint;
		out(c).push_back(std::move(r));
	};
	t.piechart = [](void* c, sys::state&, float x, float y, float size, uint32_t tex) {
		out(c).push_back(quad(primitive::piechart, x, y, size, size, tex, 0, false, false));
	};
	t.bordered_rect = [](void* c, sys::state&, uint8_t mod, float border, float x, float y, float w, float h,
			uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::bordered_rect, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.value = border;
		out(c).push_back(std::move(r));
	};
	t.text_icon = [](void* c, sys::state&, int32_t icon, float x, float y, float size, float, uint8_t mod) {
		auto r = quad(primitive::text_icon, x, y, size, size, 0, 0, false, false);
		r.icon = icon;
		r.value = size;
		r.modification = mod;
		out(c).push_back(std::move(r));
	};
	t.text_flag = [](void* c, sys::state&, uint32_t flag, float x, float y, float size, float, uint8_t mod) {
		auto r = quad(primitive::text_flag, x, y, size, size, flag, 0, false, false);
		r.value = size;
		r.modification = mod;
		out(c).push_back(std::move(r));
	};
	t.shaped_text = [](void* c, sys::state&, glyph_run_view const& run, float x, float y, color3 colour) {
		auto r = quad(primitive::shaped_text, x, y, 0.0f, run.pixel_size, 0, 0, false, false);
		r.value = run.pixel_size;
		r.colour = colour;
		r.text = std::string(run.text);
		r.glyphs = uint32_t(run.glyphs.size());
		if(!run.glyphs.empty())
			r.texture = run.glyphs.front().page_texture;
		out(c).push_back(std::move(r));
	};
	t.bitmap_text = [](void* c, sys::state&, std::span<uint8_t const> chars, float x, float y, uint8_t mod,
			color3 colour, bitmap_sheet const& sheet) {
		auto r = quad(primitive::bitmap_text, x, y, 0.0f, 0.0f, sheet.texture, 0, false, false);
		r.modification = mod;
		r.colour = colour;
		r.text.assign(chars.begin(), chars.end());
		r.glyphs = uint32_t(chars.size());
		out(c).push_back(std::move(r));
	};
	t.line_strip = [](void* c, sys::state&, lines& strip, float x, float y, float w, float h, uint32_t routine,
			color3 colour, float width) {
		auto r = quad(primitive::line_strip, x, y, w, h, 0, 0, false, false);
		r.routine = routine;
		r.colour = colour;
		r.value = width;
		r.glyphs = strip.count();
		out(c).push_back(std::move(r));
	};
	return t;
}

} // namespace

recording_sink::recording_sink() : functions(recording_table(this)) { }

recording_sink::~recording_sink() {
	uninstall();
}

void recording_sink::install(sys::state& state) {
	uninstall();
	install_draw_sink(state, &functions);
	installed_in = &state;
}

void recording_sink::uninstall() {
	if(installed_in && installed_in->gl_data.sink == &functions)
		install_draw_sink(*installed_in, nullptr);
	installed_in = nullptr;
}

size_t recording_sink::count(primitive kind) const {
	size_t n = 0;
	for(auto const& r : calls)
		n += r.kind == kind ? 1 : 0;
	return n;
}

draw_record const* recording_sink::find(primitive kind, size_t n) const {
	for(auto const& r : calls) {
		if(r.kind == kind) {
			if(n == 0)
				return &r;
			--n;
		}
	}
	return nullptr;
}

std::vector<draw_record> recording_sink::of_kind(primitive kind) const {
	std::vector<draw_record> result;
	for(auto const& r : calls)
		if(r.kind == kind)
			result.push_back(r);
	return result;
}

} // namespace ogl
