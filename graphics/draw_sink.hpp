// The drawing seam of the interface: one table of the primitives' functions. Its GL form draws
// with the renderer; its recording form keeps every call (kind, rectangle, frame, colour
// modification, textures, text) for tests that check what is drawn without a context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/primitives.hpp"

namespace ogl {

struct draw_sink {
	void* context = nullptr;
	// The calls end up drawn with GL (the GL form, or one that replays into it): GL names mean something.
	bool ends_in_gl = false;
	void (*textured_quad)(void* context, sys::state& state, uint8_t modification, float x, float y, float width,
			float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) = nullptr;
	// The second texture goes to unit 1; 0 leaves unit 1 as it is bound.
	void (*progress_quad)(void* context, sys::state& state, uint8_t modification, float progress, float x, float y,
			float width, float height, uint32_t texture, uint32_t second_texture, uint8_t rotation, bool flipped,
			bool right_to_left, bool vertical) = nullptr;
	void (*masked_quad)(void* context, sys::state& state, uint8_t modification, float x, float y, float width,
			float height, uint32_t texture, uint32_t mask, uint8_t rotation, bool flipped,
			bool right_to_left) = nullptr;
	void (*tinted_quad)(void* context, sys::state& state, float x, float y, float width, float height, color3 tint,
			uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) = nullptr;
	void (*sprite_frame)(void* context, sys::state& state, uint8_t modification, int32_t frame, int32_t count,
			float x, float y, float width, float height, uint32_t texture, uint8_t rotation, bool flipped,
			bool right_to_left) = nullptr;
	void (*tinted_sprite_frame)(void* context, sys::state& state, int32_t frame, int32_t count, float x, float y,
			float width, float height, color3 tint, uint32_t texture, uint8_t rotation, bool flipped,
			bool right_to_left) = nullptr;
	void (*piechart)(void* context, sys::state& state, float x, float y, float size, uint32_t texture) = nullptr;
	void (*bordered_rect)(void* context, sys::state& state, uint8_t modification, float border, float x, float y,
			float width, float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) = nullptr;
	void (*text_icon)(void* context, sys::state& state, int32_t icon, float x, float y, float size, float ascender,
			uint8_t modification) = nullptr;
	void (*text_flag)(void* context, sys::state& state, uint32_t flag_texture, float x, float y, float size,
			float ascender, uint8_t modification) = nullptr;
	void (*shaped_text)(void* context, sys::state& state, glyph_run_view const& run, float x, float y,
			color3 colour) = nullptr;
	void (*bitmap_text)(void* context, sys::state& state, std::span<uint8_t const> characters, float x, float y,
			uint8_t modification, color3 colour, bitmap_sheet const& sheet) = nullptr;
	void (*line_strip)(void* context, sys::state& state, lines& strip, float x, float y, float width, float height,
			uint32_t line_routine, color3 colour, float line_width) = nullptr;
};

// The renderer's form: the primitives drawn with GL.
draw_sink const& gl_draw_sink();
// The form the state draws through: the installed one, else GL.
draw_sink const& current_draw_sink(sys::state const& state);
// Installs a form (null: GL again).
void install_draw_sink(sys::state& state, draw_sink const* sink);
// Whether what the state draws now ends up drawn with GL (so a texture's GL name is wanted).
[[nodiscard]] bool draws_with_gl(sys::state const& state);

enum class primitive : uint8_t {
	textured_quad,
	progress_quad,
	masked_quad,
	tinted_quad,
	sprite_frame,
	tinted_sprite_frame,
	piechart,
	bordered_rect,
	text_icon,
	text_flag,
	shaped_text,
	bitmap_text,
	line_strip,
};

// One recorded call. Fields a primitive does not take stay at their defaults.
struct draw_record {
	primitive kind = primitive::textured_quad;
	float x = 0.0f;
	float y = 0.0f;
	float width = 0.0f;
	float height = 0.0f;
	int32_t frame = 0;
	int32_t frame_count = 0;
	uint8_t modification = 0;
	uint32_t texture = 0;
	uint32_t second_texture = 0; // a mask, or a progress bar's second texture
	uint8_t rotation = 0;
	bool flipped = false;
	bool right_to_left = false;
	bool vertical = false; // a progress bar that fills along y
	// Progress, border size, a text's pixel size, an icon's text size or a line's width.
	float value = 0.0f;
	color3 colour = { 1.0f, 1.0f, 1.0f }; // tint or text colour
	int32_t icon = -1;
	uint32_t routine = 0; // a line strip's
	std::string text;     // a shaped run's text, or a bitmap run's characters
	uint32_t glyphs = 0;  // glyphs in a text run
};

// The recording form: install it into a state, draw, then read the calls in order.
class recording_sink {
public:
	recording_sink();
	~recording_sink();
	recording_sink(recording_sink const&) = delete;
	recording_sink& operator=(recording_sink const&) = delete;

	// Draws of the state go here until uninstall or destruction.
	void install(sys::state& state);
	void uninstall();

	std::vector<draw_record> const& records() const { return calls; }
	void clear() { calls.clear(); }
	size_t count(primitive kind) const;
	// The first, or the n-th, call of the kind; null when there are fewer.
	draw_record const* find(primitive kind, size_t n = 0) const;
	// Calls of the kind, in order.
	std::vector<draw_record> of_kind(primitive kind) const;

	draw_sink const& table() const { return functions; }
	std::vector<draw_record>& mutable_records() { return calls; }

private:
	draw_sink functions;
	std::vector<draw_record> calls;
	sys::state* installed_in = nullptr;
};

// The deferred form: keeps every call with what it draws (glyphs, characters and the bitmap sheet
// copied; a line strip by its address, which its element owns), so that a frame records its
// interface while it holds the game and draws it with GL after letting go. Replay goes through the
// GL form; the recorded calls stay until the next begin.
class deferred_sink {
public:
	deferred_sink();
	deferred_sink(deferred_sink const&) = delete;
	deferred_sink& operator=(deferred_sink const&) = delete;

	// Empties the calls and installs this form; end installs again the form that was installed.
	void begin(sys::state& state);
	void end(sys::state& state);
	// Draws the recorded calls in order through the GL form.
	void replay(sys::state& state) const;
	size_t size() const { return calls.size(); }

	struct call {
		primitive kind = primitive::textured_quad;
		uint8_t modification = 0;
		uint8_t rotation = 0;
		bool flipped = false;
		bool right_to_left = false;
		bool vertical = false;
		float x = 0.0f;
		float y = 0.0f;
		float width = 0.0f;
		float height = 0.0f;
		float value = 0.0f; // progress, border, size, pixel size or line width
		float ascender = 0.0f;
		int32_t frame = 0;
		int32_t count = 0;
		int32_t icon = 0;
		uint32_t texture = 0;
		uint32_t second_texture = 0;
		uint32_t routine = 0;
		color3 colour = { 1.0f, 1.0f, 1.0f };
		uint32_t first = 0;  // into glyphs or bytes
		uint32_t length = 0;
		uint32_t text_first = 0; // a shaped run's text, into bytes
		uint32_t text_length = 0;
		bitmap_sheet sheet;
		lines* strip = nullptr;
	};
	std::vector<call>& mutable_calls() { return calls; }
	std::vector<glyph_quad>& mutable_glyphs() { return glyphs; }
	std::vector<uint8_t>& mutable_bytes() { return bytes; }

private:
	draw_sink functions;
	std::vector<call> calls;
	std::vector<glyph_quad> glyphs;
	std::vector<uint8_t> bytes;
	draw_sink const* previous = nullptr;
	bool installed = false;
};

} // namespace ogl
