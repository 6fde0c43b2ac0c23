// The drawing seam: which form the state draws through, and the recording form.
#include "graphics/draw_sink.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ogl {

// Routes every draw through one table of function pointers, and builds two tables that store calls
// in place of drawing them. The state holds the address of the installed table, and null stands
// for the GL one. One stored form keeps self-contained records for inspection; the other keeps
// compact calls whose glyphs and characters lie in side arrays, and replays them through the GL
// table. Both tables carry their owner's address as context, which the lambdas cast back to reach
// its storage. The deferred form expects begin, the draws, end and then replay.
draw_sink const& current_draw_sink(sys::state const& state) {
	auto const* s = state.gl_data.sink;
	return s ? *s : gl_draw_sink();
}

// Only the address is stored, so the table must stay alive and in place until another one, or
// null, is installed.
void install_draw_sink(sys::state& state, draw_sink const* sink) {
	state.gl_data.sink = sink;
}

// False only for a table that leaves ends_in_gl at its default, as the recording one does; the GL
// and deferred tables both set it.
bool draws_with_gl(sys::state const& state) {
	return current_draw_sink(state).ends_in_gl;
}

namespace {

// The cast is valid because recording_sink's constructor passes its own address as the context;
// the lambdas below must not be called with another one.
std::vector<draw_record>& out(void* context) {
	return static_cast<recording_sink*>(context)->mutable_records();
}

// Fills what the quad-like primitives share. The rest keeps draw_record's defaults, such as icon
// -1 and a white colour, so each lambda sets just what its primitive adds.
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

// The lambdas capture nothing, since only such lambdas convert to plain function pointers; the
// sink reaches them through the context argument instead.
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
		// The size is recorded as both width and height, and value stays 0.
		out(c).push_back(quad(primitive::piechart, x, y, size, size, tex, 0, false, false));
	};
	t.bordered_rect = [](void* c, sys::state&, uint8_t mod, float border, float x, float y, float w, float h,
			uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto r = quad(primitive::bordered_rect, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.value = border;
		out(c).push_back(std::move(r));
	};
	// The ascender has no name here because it is not recorded. Position and size are those the
	// caller gave, before text_icon_placement: an army icon of size 10 is recorded as 10 x 10,
	// though the GL form draws it 13 x 13.
	t.text_icon = [](void* c, sys::state&, int32_t icon, float x, float y, float size, float, uint8_t mod) {
		auto r = quad(primitive::text_icon, x, y, size, size, 0, 0, false, false);
		r.icon = icon;
		r.value = size;
		r.modification = mod;
		out(c).push_back(std::move(r));
	};
	t.text_flag = [](void* c, sys::state&, uint32_t flag, float x, float y, float size, float, uint8_t mod) {
		// The flag's texture goes into the ordinary texture field, and the rectangle is the plain
		// size square, not the result of text_flag_rect.
		auto r = quad(primitive::text_flag, x, y, size, size, flag, 0, false, false);
		r.value = size;
		r.modification = mod;
		out(c).push_back(std::move(r));
	};
	t.shaped_text = [](void* c, sys::state&, glyph_run_view const& run, float x, float y, color3 colour) {
		// The width is recorded as 0 and the height as the run's pixel size; neither is a measured
		// extent of the text.
		auto r = quad(primitive::shaped_text, x, y, 0.0f, run.pixel_size, 0, 0, false, false);
		r.value = run.pixel_size;
		r.colour = colour;
		// The run only views its characters, so they are copied and the record outlives the
		// caller's text.
		r.text = std::string(run.text);
		r.glyphs = uint32_t(run.glyphs.size());
		// One texture is kept for the whole run, that of its first glyph, even when later glyphs
		// lie on other pages. The test is needed because front() on an empty span is undefined.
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
		// Counts the bytes passed in, including codes beyond the sheet's glyph table, for which
		// the GL form draws nothing.
		r.glyphs = uint32_t(chars.size());
		out(c).push_back(std::move(r));
	};
	t.line_strip = [](void* c, sys::state&, lines& strip, float x, float y, float w, float h, uint32_t routine,
			color3 colour, float width) {
		auto r = quad(primitive::line_strip, x, y, w, h, 0, 0, false, false);
		r.routine = routine;
		r.colour = colour;
		r.value = width;
		// Only the number of points is kept, so the record does not depend on the strip staying
		// alive.
		r.glyphs = strip.count();
		out(c).push_back(std::move(r));
	};
	return t;
}

} // namespace

// The table holds this object's address, which is why copying is deleted: a copied table would
// still write into the first object's records.
recording_sink::recording_sink() : functions(recording_table(this)) { }

// Prevents the state from keeping a pointer to a destroyed table. A state this sink is still
// installed in must therefore outlive it.
recording_sink::~recording_sink() {
	uninstall();
}

void recording_sink::install(sys::state& state) {
	// Leaves the earlier state first; otherwise moving the sink from one state to another would
	// leave the first one still pointing here, with nothing remembering to reset it.
	uninstall();
	install_draw_sink(state, &functions);
	installed_in = &state;
}

void recording_sink::uninstall() {
	// Resets the state only if this table is still the installed one, so a form installed later is
	// left in place. The state goes back to GL, not to whatever was installed before this sink.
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

// Counts n down over the matches: for kinds A, B, A, asking for A with n = 1 passes the first A
// and returns the third record. The pointer leads into the vector, so the next recorded draw or
// clear() can invalidate it.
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

// Returns copies, which stay valid after further draws or clear().
std::vector<draw_record> recording_sink::of_kind(primitive kind) const {
	std::vector<draw_record> result;
	for(auto const& r : calls)
		if(r.kind == kind)
			result.push_back(r);
	return result;
}

} // namespace ogl

namespace ogl {

namespace {

deferred_sink& deferred(void* context) {
	return *static_cast<deferred_sink*>(context);
}

// Appends a call and returns a reference to it for the fields its primitive adds. The next append
// may move the vector, so the reference must be used up before another call is added.
deferred_sink::call& add(void* context, primitive kind, float x, float y, float w, float h, uint32_t texture,
		uint8_t rotation, bool flipped, bool rtl) {
	auto& c = deferred(context).mutable_calls().emplace_back();
	c.kind = kind;
	c.x = x;
	c.y = y;
	c.width = w;
	c.height = h;
	c.texture = texture;
	c.rotation = rotation;
	c.flipped = flipped;
	c.right_to_left = rtl;
	return c;
}

// Copies bytes into the sink's store; the call keeps their place, not their address (the store grows).
uint32_t keep_bytes(void* context, uint8_t const* data, size_t n) {
	auto& bytes = deferred(context).mutable_bytes();
	// The place is the size before appending: with 10 bytes already stored, a run of 4 returns 10
	// and fills bytes 10 to 13. Places are 32-bit, which bounds what one recording can hold.
	uint32_t const first = uint32_t(bytes.size());
	bytes.insert(bytes.end(), data, data + n);
	return first;
}

draw_sink deferred_table(void* context) {
	draw_sink t;
	t.context = context;
	// Makes draws_with_gl true while recording, so that callers supply real GL texture names;
	// replay hands them on unchanged.
	t.ends_in_gl = true;
	t.textured_quad = [](void* c, sys::state&, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
			uint8_t rot, bool flip, bool rtl) {
		add(c, primitive::textured_quad, x, y, w, h, tex, rot, flip, rtl).modification = mod;
	};
	t.progress_quad = [](void* c, sys::state&, uint8_t mod, float progress, float x, float y, float w, float h,
			uint32_t tex, uint32_t second, uint8_t rot, bool flip, bool rtl, bool vertical) {
		auto& r = add(c, primitive::progress_quad, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.value = progress;
		r.second_texture = second;
		r.vertical = vertical;
	};
	t.masked_quad = [](void* c, sys::state&, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
			uint32_t mask, uint8_t rot, bool flip, bool rtl) {
		auto& r = add(c, primitive::masked_quad, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.second_texture = mask;
	};
	t.tinted_quad = [](void* c, sys::state&, float x, float y, float w, float h, color3 tint, uint32_t tex,
			uint8_t rot, bool flip, bool rtl) {
		add(c, primitive::tinted_quad, x, y, w, h, tex, rot, flip, rtl).colour = tint;
	};
	t.sprite_frame = [](void* c, sys::state&, uint8_t mod, int32_t frame, int32_t count, float x, float y, float w,
			float h, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto& r = add(c, primitive::sprite_frame, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.frame = frame;
		r.count = count;
	};
	t.tinted_sprite_frame = [](void* c, sys::state&, int32_t frame, int32_t count, float x, float y, float w,
			float h, color3 tint, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto& r = add(c, primitive::tinted_sprite_frame, x, y, w, h, tex, rot, flip, rtl);
		r.frame = frame;
		r.count = count;
		r.colour = tint;
	};
	t.piechart = [](void* c, sys::state&, float x, float y, float size, uint32_t tex) {
		// Replay reads a pie chart's size from value, so it is stored there as well as in the
		// width and height.
		add(c, primitive::piechart, x, y, size, size, tex, 0, false, false).value = size;
	};
	t.bordered_rect = [](void* c, sys::state&, uint8_t mod, float border, float x, float y, float w, float h,
			uint32_t tex, uint8_t rot, bool flip, bool rtl) {
		auto& r = add(c, primitive::bordered_rect, x, y, w, h, tex, rot, flip, rtl);
		r.modification = mod;
		r.value = border;
	};
	t.text_icon = [](void* c, sys::state&, int32_t icon, float x, float y, float size, float ascender, uint8_t mod) {
		auto& r = add(c, primitive::text_icon, x, y, size, size, 0, 0, false, false);
		r.icon = icon;
		r.value = size;
		// Kept, unlike in the recording form, because replay passes it to the GL form, which works
		// out the icon's placement only then.
		r.ascender = ascender;
		r.modification = mod;
	};
	t.text_flag = [](void* c, sys::state&, uint32_t flag, float x, float y, float size, float ascender, uint8_t mod) {
		auto& r = add(c, primitive::text_flag, x, y, size, size, flag, 0, false, false);
		r.value = size;
		r.ascender = ascender;
		r.modification = mod;
	};
	t.shaped_text = [](void* c, sys::state&, glyph_run_view const& run, float x, float y, color3 colour) {
		auto& glyphs = deferred(c).mutable_glyphs();
		// Taken before the insert, so it is the index of this run's first glyph. Glyphs and text
		// go into separate arrays, each with its own start and length in the call.
		uint32_t const first = uint32_t(glyphs.size());
		glyphs.insert(glyphs.end(), run.glyphs.begin(), run.glyphs.end());
		uint32_t const text_first =
				keep_bytes(c, reinterpret_cast<uint8_t const*>(run.text.data()), run.text.size());
		// No texture is stored for the call itself, since each copied glyph carries its own
		// page_texture.
		auto& r = add(c, primitive::shaped_text, x, y, 0.0f, 0.0f, 0, 0, false, false);
		r.value = run.pixel_size;
		r.colour = colour;
		r.first = first;
		r.length = uint32_t(run.glyphs.size());
		r.text_first = text_first;
		r.text_length = uint32_t(run.text.size());
	};
	t.bitmap_text = [](void* c, sys::state&, std::span<uint8_t const> chars, float x, float y, uint8_t mod,
			color3 colour, bitmap_sheet const& sheet) {
		uint32_t const first = keep_bytes(c, chars.data(), chars.size());
		auto& r = add(c, primitive::bitmap_text, x, y, 0.0f, 0.0f, sheet.texture, 0, false, false);
		r.modification = mod;
		r.colour = colour;
		r.first = first;
		r.length = uint32_t(chars.size());
		r.sheet = sheet;
	};
	t.line_strip = [](void* c, sys::state&, lines& strip, float x, float y, float w, float h, uint32_t routine,
			color3 colour, float width) {
		auto& r = add(c, primitive::line_strip, x, y, w, h, 0, 0, false, false);
		r.routine = routine;
		r.colour = colour;
		r.value = width;
		// Only the address is kept, so the strip must live until the last replay of this
		// recording. Its points are read at replay: a set_y made in between changes what is drawn.
		r.strip = &strip;
	};
	return t;
}

} // namespace

deferred_sink::deferred_sink() : functions(deferred_table(this)) { }

// Must be paired with end. A second begin before it would save this form's own table as the
// previous one, and end would then leave that table installed.
void deferred_sink::begin(sys::state& state) {
	calls.clear();
	glyphs.clear();
	bytes.clear();
	// Read before the install below overwrites it. It may be null, which end restores as the GL
	// form.
	previous = state.gl_data.sink;
	installed = true;
	install_draw_sink(state, &functions);
}

void deferred_sink::end(sys::state& state) {
	// Without a begin, previous is null, and installing it would throw out whatever form the state
	// is using.
	if(!installed)
		return;
	installed = false;
	install_draw_sink(state, previous);
	previous = nullptr;
}

// Calls the GL table directly, whatever form is installed, so replaying never records again.
// Nothing is cleared, and the same calls can be replayed more than once. A GL context must be
// current.
void deferred_sink::replay(sys::state& state) const {
	auto const& g = gl_draw_sink();
	void* const gc = g.context;
	for(auto const& c : calls) {
		switch(c.kind) {
		case primitive::textured_quad:
			g.textured_quad(gc, state, c.modification, c.x, c.y, c.width, c.height, c.texture, c.rotation, c.flipped,
					c.right_to_left);
			break;
		case primitive::progress_quad:
			g.progress_quad(gc, state, c.modification, c.value, c.x, c.y, c.width, c.height, c.texture,
					c.second_texture, c.rotation, c.flipped, c.right_to_left, c.vertical);
			break;
		case primitive::masked_quad:
			g.masked_quad(gc, state, c.modification, c.x, c.y, c.width, c.height, c.texture, c.second_texture,
					c.rotation, c.flipped, c.right_to_left);
			break;
		case primitive::tinted_quad:
			g.tinted_quad(gc, state, c.x, c.y, c.width, c.height, c.colour, c.texture, c.rotation, c.flipped,
					c.right_to_left);
			break;
		case primitive::sprite_frame:
			g.sprite_frame(gc, state, c.modification, c.frame, c.count, c.x, c.y, c.width, c.height, c.texture,
					c.rotation, c.flipped, c.right_to_left);
			break;
		case primitive::tinted_sprite_frame:
			g.tinted_sprite_frame(gc, state, c.frame, c.count, c.x, c.y, c.width, c.height, c.colour, c.texture,
					c.rotation, c.flipped, c.right_to_left);
			break;
		case primitive::piechart:
			g.piechart(gc, state, c.x, c.y, c.value, c.texture);
			break;
		case primitive::bordered_rect:
			g.bordered_rect(gc, state, c.modification, c.value, c.x, c.y, c.width, c.height, c.texture, c.rotation,
					c.flipped, c.right_to_left);
			break;
		case primitive::text_icon:
			g.text_icon(gc, state, c.icon, c.x, c.y, c.value, c.ascender, c.modification);
			break;
		case primitive::text_flag:
			// For a flag, texture holds the flag's texture; the stored width and height are not
			// used, since the GL form derives the rectangle from size and ascender.
			g.text_flag(gc, state, c.texture, c.x, c.y, c.value, c.ascender, c.modification);
			break;
		case primitive::shaped_text: {
			// The views are rebuilt from places only here, when the arrays no longer grow. With
			// first = 12 and length = 5 the run covers glyphs 12 to 16.
			glyph_run_view const run{ std::span<glyph_quad const>(glyphs.data() + c.first, c.length), c.value,
				std::string_view(reinterpret_cast<char const*>(bytes.data()) + c.text_first, c.text_length) };
			g.shaped_text(gc, state, run, c.x, c.y, c.colour);
			break;
		}
		case primitive::bitmap_text:
			g.bitmap_text(gc, state, std::span<uint8_t const>(bytes.data() + c.first, c.length), c.x, c.y,
					c.modification, c.colour, c.sheet);
			break;
		case primitive::line_strip:
			// A call's strip is null by default, and the reference passed on needs a real object.
			if(c.strip)
				g.line_strip(gc, state, *c.strip, c.x, c.y, c.width, c.height, c.routine, c.colour, c.value);
			break;
		}
	}
}

} // namespace ogl
