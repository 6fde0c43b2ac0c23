// The developer console's window: its log list, its command line with hints, completion and
// history, the opener and the line writer; the frame-rate counter the console shows.
#include "gui/windows/console/console_window.hpp"

#include <algorithm>
#include <limits>

#include "console/command_table.hpp"
#include "console/execute.hpp"
#include "console/fuzzy_match.hpp"
#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_gl.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/shaping.hpp"

namespace ui {

namespace {

// The layout's line break in markup.
constexpr std::string_view line_break = "\\n";

// Text markup starts with these: a word holding one is kept whole, as a cut could fall inside a code.
bool holds_markup(std::string_view word) noexcept {
	return word.find_first_of("\\$@?\xA7") != std::string_view::npos;
}

// The layout keeps a word wider than the whole line in one piece, past the line's end: in the log
// such a word would run over the console's edge and whatever lies beside it. It is cut into pieces
// that fit the log's width, each starting a line.
std::string cut_long_words(sys::state& state, std::string_view line, text::font_id font, float room) {
	// With no positive width nothing can be measured against, so the line goes through unchanged
	// rather than being cut after each glyph.
	if(room <= 0.0f)
		return std::string(line);
	std::string out;
	size_t start = 0;
	// The bound includes the size itself: after a trailing space `start` equals it, and the loop
	// runs once more with an empty word. "ab " thus gives "ab", the space and an empty word, and
	// comes out as it went in.
	while(start <= line.size()) {
		// find answers npos after the last space; min turns that into the end of the line.
		size_t const end = std::min(line.find(' ', start), line.size());
		auto const word = line.substr(start, end - start);
		text::glyph_run glyphs;
		// The run stays empty for an empty word and for one holding markup; the test below then
		// copies the word whole.
		if(!word.empty() && !holds_markup(word))
			text::shape_text(glyphs, state, text::kind_of(font), word, text::shaping_of(state, font));
		if(glyphs.empty() || text::measure_glyph_run(state, glyphs, 0, glyphs.size(), font) <= room) {
			out.append(word);
		} else {
			// The fitting is done on glyphs, the cutting on bytes: a glyph's cluster is used as
			// its byte offset in the word. With 25 one-byte letters, one glyph each, and room for
			// 10, `first` takes 0, 10 and 20, and the pieces are bytes 0-10, 10-20 and 20-25 with
			// two breaks between them.
			size_t first = 0;
			while(first < glyphs.size()) {
				auto const fit = text::longest_prefix_within(state, glyphs, first, glyphs.size() - first, 0.0f, room, font);
				// At least one glyph is taken per piece. Where not even one fits, a count of zero
				// would keep `first` in place and the loop would not end.
				size_t const next = first + std::max<size_t>(fit.count, 1);
				size_t const from = std::min<size_t>(glyphs[first].cluster, word.size());
				size_t const to = next < glyphs.size() ? std::min<size_t>(glyphs[next].cluster, word.size()) : word.size();
				// The break goes between pieces. One before the first piece would put an empty
				// line at the top when the long word begins the line.
				if(first != 0)
					out.append(line_break);
				out.append(word.substr(from, to > from ? to - from : 0));
				first = next;
			}
		}
		if(end >= line.size())
			break;
		// Puts back the separator that was skipped, so runs of spaces keep their length.
		out.push_back(' ');
		start = end + 1;
	}
	return out;
}

void play_console_sound(sys::state& state, bool opening) {
	// A missing sound set, the mute flag and a volume of zero each end in silence; the volume is
	// asked for last, once there is a sound that could play.
	auto* set = sound::get_sound_set(state);
	if(!set || set->muted)
		return;
	float const volume = sound::interface_volume(state);
	if(volume > 0.0f)
		sound::play_ui_sound(state, opening ? set->open_console_sound : set->close_console_sound, volume);
}

// Shows or hides a console window; a shown one goes to the front of its parent.
void flip_console(sys::state& state, element& console) {
	// Read before set_visible, which changes the very state being asked about.
	bool const opening = !console.is_visible();
	console.set_visible(state, opening);
	if(opening && console.parent)
		console.parent->move_child_to_front(&console);
}

// Changes ASCII letters alone, byte for byte, so the result has the length of the input.
// on_text_changed relies on this when it uses the size of a converted word as an offset into an
// unconverted name.
std::string upper_ascii(std::string_view t) {
	std::string out(t);
	for(auto& c : out)
		if(c >= 'a' && c <= 'z')
			c = char(c - 'a' + 'A');
	return out;
}
std::string lower_ascii(std::string_view t) {
	std::string out(t);
	for(auto& c : out)
		if(c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	return out;
}

// The shortest command name that begins with the text (the earliest among equals); null when none.
// `exact_stops`: a name equal to the text ends the search with nothing.
console::command_info const* complete_command(std::string_view typed, bool exact_stops) {
	// As a candidate begins with the typed text, its distance is the number of characters still
	// missing. For "ab", "abcd" is at 2 and "abc" at 1, so "abc" wins. The strict comparison below
	// keeps the earlier of two equals.
	console::command_info const* best = nullptr;
	uint32_t distance = std::numeric_limits<uint32_t>::max();
	for(auto const& c : console::command_table()) {
		if(!c.name.starts_with(typed))
			continue;
		// The hint has nothing to add to a finished name and passes true. Tab passes false: the
		// equal name is then at distance 0 and wins, so that it still gets its trailing space.
		if(exact_stops && c.name == typed)
			return nullptr;
		uint32_t const d = console::levenshtein_distance(typed, c.name);
		if(d < distance) {
			distance = d;
			best = &c;
		}
	}
	return best;
}

void lay_out_hint(sys::state& state, element_definition const& d, text::layout& out, std::string_view hint) {
	// Cleared before the test for an empty hint: an empty hint must leave an empty layout, as
	// render draws whatever chunks are here.
	out.chunks.clear();
	out.number_of_lines = 0;
	if(hint.empty())
		return;
	text::layout_parameters p;
	p.left = 0;
	p.top = 0;
	// The widest value the 16-bit coordinate holds, so the box's own width does not limit the
	// hint.
	p.right = int16_t(std::numeric_limits<int16_t>::max());
	p.bottom = d.size_y;
	p.font_id = definition_font(d);
	p.single_line = 1;
	p.default_colour = text::text_colour::grey;
	text::single_line_layout writer(out, p, is_rtl(state));
	text::add_parsed_text_to_single_line(writer, state, hint);
	writer.close_box(writer.box);
}

// Takes the greatest end over the chunks, so their order does not matter; an empty layout gives 0.
float right_end(text::layout const& l) {
	float end = 0.0f;
	for(auto const& c : l.chunks)
		end = std::max(end, c.x + float(c.width));
	return end;
}

// What the console asks of its window: lines into its log, the log cleared, the counter, the map.
class window_sink final : public console::line_sink {
public:
	window_sink(sys::state& s, element* console) : state(s), target(console) { }
	void write_line(std::string_view line) override {
		// Travels as a message, which console_window::on_message turns into append_line.
		log_to_console(state, target, line);
	}
	void clear_lines() override {
		// The target is a plain element pointer; if it is null or another kind of element,
		// clearing does nothing.
		if(auto* w = dynamic_cast<console_window*>(target))
			w->clear_log(state);
	}
	void toggle_frame_rate_counter() override {
		(void)toggle_fps_counter(state);
		// The window is looked up after the toggle instead of using the toggle's answer, which is
		// also false when an existing counter has just been hidden.
		if(!window_of(state, window_id::fps_counter))
			write_line("?RThe interface has no element ?Wfps_counter");
	}
	void reload_map() override {
		// Only with the map's GL objects loaded: the window's context is current then.
		if(!state.map_view.map_data.loaded)
			return;
		// The old map is released before the new one is loaded, while the state still refers to
		// it.
		map::release_map(state);
		map::load_map(state);
	}

private:
	sys::state& state;
	element* target;
};

} // namespace

element* toggle_console_window(sys::state& state) {
	// The console is returned on closing too, so a non-null answer does not mean that it is open;
	// ask is_visible for that.
	if(auto* shown = window_of(state, window_id::console); shown && shown->is_visible()) {
		shown->set_visible(state, false);
		return shown;
	}
	return open_window(state, window_id::console);
}

// The view is copied into a std::string because the payload is matched by type:
// console_window::on_message looks for exactly that type and leaves others unseen.
void log_to_console(sys::state& state, element* console, std::string_view line) {
	(void)send_up(console, state, std::string(line));
}

// ---- the command line

void console_edit::add_to_history(sys::state&, std::string_view line) {
	// Inserting at the front keeps position k at index k - 1. Repeated lines are stored again, and
	// the reset position makes the next Up show this line.
	history.insert(history.begin(), std::string(line));
	history_position = 0;
}

void console_edit::edit_box_enter(sys::state& state, std::string_view entered) {
	// A copy, so that the line is still whole for the history if running it changes the text the
	// view points into.
	std::string const line(entered);
	window_sink sink(state, parent);
	// A line with another result is not remembered, and the browsing position then stays where it
	// was.
	if(console::execute_line(state, line, sink) == console::line_result::executed)
		add_to_history(state, line);
	// The line is cleared after this: no hint of it stays behind.
	on_text_changed(state, {});
}

void console_edit::edit_box_update(sys::state& state, std::string_view typed) {
	on_text_changed(state, typed);
}

void console_edit::edit_box_tab(sys::state& state, std::string_view typed) {
	on_autocomplete(state, typed);
}

void console_edit::edit_box_up(sys::state& state) {
	on_history_up(state);
}

void console_edit::edit_box_down(sys::state& state) {
	on_history_down(state);
}

void console_edit::close_own_window(sys::state& state) {
	if(!parent)
		return;
	// The registered console closes through its toggle, a console under another parent directly.
	// Both paths require a visible window, so these keys close it and do not open it.
	if(parent == window_of(state, window_id::console) && parent->is_visible())
		(void)toggle_console_window(state);
	else if(parent->is_visible())
		flip_console(state, *parent);
}

void console_edit::edit_box_esc(sys::state& state) {
	close_own_window(state);
}
void console_edit::edit_box_backtick(sys::state& state) {
	close_own_window(state);
}
void console_edit::edit_box_back_slash(sys::state& state) {
	close_own_window(state);
}

void console_edit::on_text(sys::state& state, uint32_t code_point) {
	// The flag lasts for one character, whether it matches or not. Opened with a backtick, the
	// console drops that backtick and takes the next one; if "a" comes first, it is entered and
	// the flag is gone.
	bool const drop = drop_toggle_character && (code_point == '\\' || code_point == '`');
	drop_toggle_character = false;
	if(!drop)
		edit_box::on_text(state, code_point);
}

message_result console_edit::on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) {
	// A later key comes after the text of the key that opened the console, if it had any.
	drop_toggle_character = false;
	return edit_box::on_key_down(state, key, mods);
}

// The strings and their layouts are replaced together here. Render draws from the layouts, so a
// hint string assigned elsewhere would not show.
void console_edit::set_hints(sys::state& state, std::string completion, std::string detail) {
	completion_hint = std::move(completion);
	detail_hint = std::move(detail);
	lay_out_hint(state, base_data, completion_layout, completion_hint);
	lay_out_hint(state, base_data, detail_layout, detail_hint);
}

// The start of the line picks the kind of hint and its last word is what gets completed. Each way
// out goes through set_hints, so no hint of an earlier text remains.
void console_edit::on_text_changed(sys::state& state, std::string_view typed) {
	if(typed.empty()) {
		set_hints(state, {}, {});
		return;
	}
	size_t const space = typed.rfind(' ');
	if(space == std::string_view::npos) {
		// While there is no space the line is still a command name. If "innovate" is the match for
		// "inno", the completion is "vate" and the detail is its description.
		auto const* c = complete_command(typed, true);
		if(!c) {
			set_hints(state, {}, {});
			return;
		}
		set_hints(state, std::string(c->name.substr(typed.size())), std::string(c->description));
		return;
	}
	std::string_view const last = typed.substr(space + 1);
	if(last.empty()) {
		set_hints(state, {}, {});
		return;
	}
	if(typed.starts_with("tag")) {
		// Compared in upper case, and more than three letters give no hint. The first identity by
		// index whose tag begins with the word wins: for "en" and a tag "ENG" the completion is
		// "G" and the detail "ENG - " followed by the name.
		std::string const word = upper_ascii(last);
		if(word.size() > 3) {
			set_hints(state, {}, {});
			return;
		}
		uint32_t const count = state.container.national_identity_size();
		for(uint32_t i = 0; i < count; ++i) {
			auto const id = dcon::national_identity_id::from_index(int32_t(i));
			auto const tag = console::identity_tag(state, id);
			if(tag.starts_with(word)) {
				set_hints(state, tag.substr(std::min(word.size(), tag.size())), tag + " - " + console::identity_name(state, id));
				return;
			}
		}
		if(word.size() == 1)
			set_hints(state, {}, word + "?? - ???");
		else if(word.size() == 2)
			set_hints(state, {}, word + "? - ???");
		else
			set_hints(state, {}, {});
		return;
	}
	if(typed.starts_with("innovate")) {
		std::string const word = lower_ascii(last);
		std::string best;
		uint32_t distance = std::numeric_limits<uint32_t>::max();
		uint32_t const count = state.container.invention_size();
		for(uint32_t i = 0; i < count; ++i) {
			// Kept beside its lowered copy: the copy is for matching, while the hints show the
			// name's own capitals.
			auto name = text::key_to_plain_string(state, state.container.invention.name[dcon::invention_id::from_index(int32_t(i))]);
			auto const lowered = lower_ascii(name);
			if(!lowered.starts_with(word))
				continue;
			uint32_t const d = console::levenshtein_distance(word, lowered);
			if(d < distance) {
				distance = d;
				best = std::move(name);
			}
		}
		// The starting value is still there, so no invention began with the word.
		if(distance == std::numeric_limits<uint32_t>::max()) {
			set_hints(state, {}, {});
			return;
		}
		std::string completion;
		// A fully typed name leaves the completion empty but still gets its detail. For "ste" and
		// an invention "Steam Power" the completion is "am_Power" and the detail "Steam Power"; a
		// space in the line would begin a new last word for the rfind above.
		if(word.size() < best.size()) {
			completion = best.substr(word.size());
			std::replace(completion.begin(), completion.end(), ' ', '_');
		}
		set_hints(state, std::move(completion), best);
		return;
	}
	set_hints(state, {}, {});
}

void console_edit::on_autocomplete(sys::state& state, std::string_view typed) {
	if(!typed.empty()) {
		if(auto const* c = complete_command(typed, false)) {
			std::string const next = std::string(c->name) + " ";
			set_text(state, next);
			cursor = int32_t(next.size());
		}
	}
	// Uses the member `text`, not `typed`, because set_text may just have replaced the line. After
	// a completion it ends in a space, which clears the hints.
	on_text_changed(state, text);
}

void console_edit::on_history_up(sys::state& state) {
	// Stops at the oldest line: with two lines, three presses give 1, 2, 2. With no history the
	// position stays 0, and the test below keeps the index from going to -1.
	history_position = std::min(history_position + 1, int32_t(history.size()));
	if(history_position >= 1 && !history[size_t(history_position - 1)].empty()) {
		set_text(state, history[size_t(history_position - 1)]);
		cursor = int32_t(text.size());
	}
}

void console_edit::on_history_down(sys::state& state) {
	// Stepping from 1 to 0 ends the browsing without setting a text, so the line last shown stays
	// in the box.
	history_position = std::max(history_position - 1, 0);
	if(history_position >= 1 && !history[size_t(history_position - 1)].empty()) {
		set_text(state, history[size_t(history_position - 1)]);
		cursor = int32_t(text.size());
	}
}

void console_edit::render(sys::state& state, int32_t x, int32_t y) {
	edit_box::render(state, x, y);
	// The borders below are read from the definition's text data, which belongs to elements of
	// this kind.
	if(get_kind(base_data) != element_kind::text)
		return;
	float const left = float(x + base_data.data.text.border_x);
	float const top = float(y + base_data.data.text.border_y);
	uint16_t const font = definition_font(base_data);
	auto const grey = get_text_color(state, text::text_colour::grey);
	// The completion begins where the typed text ends, so the two read as one word.
	float const after_text = right_end(text_layout);
	for(auto const& c : completion_layout.chunks)
		draw_chunk(state, c, left + after_text + c.x, top + float(c.y), font, grey, ogl::color_modification::none);
	// Moves the detail so that its right end lies 24 short of the box's width, counted from the
	// text's left edge. At a width of 400, a detail 100 wide starts at 276 and ends at 376.
	float const detail_at = float(base_data.size_x - 24) - right_end(detail_layout);
	for(auto const& c : detail_layout.chunks)
		draw_chunk(state, c, left + detail_at + c.x, top + float(c.y), font, grey, ogl::color_modification::none);
}

// ---- the log

void console_list::on_create(sys::state& state) {
	make_parts(state);
}

void console_list::on_update(sys::state& state) {
	auto* console = dynamic_cast<console_window*>(parent);
	if(!text_area || !console)
		return;
	auto& area = *text_area;
	// The newest line stays in view unless the player has scrolled back from it.
	bool const following = shows_last_line();
	// Whether the last line is in view is asked above, before this, because from here on the
	// layout no longer holds the text that was scrolled.
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, area.base_data, font_is_black(definition_font(base_data)));
	// Must stay the font that append_line measures with; with another, the pieces it cut would no
	// longer match the width.
	p.font_id = definition_font(base_data);
	p.suppress_links = 1;
	text::stacked_layout writer(state, area.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_parsed_text_to_box(state, writer, box, console->log, text::substitution_map{});
	writer.close_box(box);
	// The scrollbar learns the new height first; scrolling to the last line before that would work
	// with the old range.
	update_scrollbar(state);
	if(following)
		scroll_to_last_line(state);
}

// ---- the window

namespace {

constexpr child_row<console_window> console_children[] = {
	{"console_list", &kept_child<console_window, console_list, &console_window::list>},
	{"console_edit", &kept_child<console_window, console_edit, &console_window::edit>},
};
// A name listed twice stops the build, as a lookup by name could not tell the two rows apart.
static_assert(child_names_unique(console_children));

} // namespace

owned_element make_console_window(sys::state& state, element_definition_id definition) {
	return make_element<console_window>(state, definition);
}

owned_element console_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<console_window>(console_children, *this, state, name, id);
}

void console_window::on_create(sys::state& state) {
	window::on_create(state);
	// Comes before `made` is set: on_hide reads that flag, and with the two lines swapped the
	// closing sound would play as the window is built.
	set_visible(state, false);
	made = true;
}

// Whatever opens or closes the console (its keys, the opener, the frame's escape) sounds the same.
void console_window::on_show(sys::state& state) {
	// Typing goes to the command line as soon as the console shows; without an edit child the
	// target becomes null.
	state.ui_data.edit_target = edit;
	if(edit)
		edit->drop_toggle_character = true;
	play_console_sound(state, true);
}

void console_window::on_hide(sys::state& state) {
	// Gives up the keyboard target if it is still the console's own, so another edit box that has
	// taken it keeps it.
	if(state.ui_data.edit_target == edit)
		state.ui_data.edit_target = nullptr;
	if(made)
		play_console_sound(state, false);
}

void console_window::append_line(sys::state& state, std::string_view line) {
	// Cutting needs the list's font and the text area's width. Before these exist the line is
	// stored uncut.
	if(list && list->text_area)
		log.append(cut_long_words(state, line, definition_font(list->base_data), float(list->text_area->base_data.size_x)));
	else
		log.append(line);
	log.append(line_break);
	// Keep the newest lines: a longer log would overflow the layout's 16-bit line positions.
	int32_t lines = 0;
	// Counts breaks, not messages: a message with a cut word adds one for each of its pieces.
	for(size_t at = log.find(line_break); at != std::string::npos; at = log.find(line_break, at + line_break.size()))
		++lines;
	// Drops whole lines from the front, through their break. At 503 breaks three are removed; find
	// succeeds each time because the breaks were counted just above.
	while(lines > log_line_limit) {
		auto const end = log.find(line_break);
		log.erase(0, end + line_break.size());
		--lines;
	}
	if(list)
		list->dispatch_update(state);
}

void console_window::clear_log(sys::state& state) {
	log.clear();
	if(list)
		list->dispatch_update(state);
}

message_result console_window::on_message(sys::state& state, typed_payload& payload) {
	// A consumed message goes no further; an unseen one is left for others to handle.
	if(auto const* line = payload.get<std::string>()) {
		append_line(state, *line);
		return message_result::consumed;
	}
	if(payload.holds<console_notice>())
		return message_result::consumed;
	return message_result::unseen;
}

// ---- the frame-rate counter

owned_element make_fps_counter(sys::state& state, element_definition_id definition) {
	return make_element<fps_counter>(state, definition);
}

void fps_counter::on_create(sys::state& state) {
	simple_text::on_create(state);
	set_text(state, "0");
}

void fps_counter::count_frame(sys::state& state, std::chrono::steady_clock::time_point now) {
	using std::chrono::duration_cast;
	using std::chrono::microseconds;
	// On the first call the time since the last frame becomes 0, so the text stays "0" until a
	// second frame gives a duration.
	if(last_frame_time == std::chrono::steady_clock::time_point{})
		last_frame_time = now;
	auto const frame_us = duration_cast<microseconds>(now - last_frame_time).count();
	auto const since_text_us = duration_cast<microseconds>(now - last_text_time).count();
	// The first test also keeps the division below from a zero duration; the second holds the text
	// for a tenth of a second.
	if(frame_us > 0 && since_text_us > 100000) {
		// A frame of 20000 microseconds gives 50. One of 16667 gives 59.99, shown as 59, because
		// the conversion cuts the fraction off.
		float const rate = 1.0f / (float(frame_us) / 1000000.0f);
		set_text(state, std::to_string(int64_t(rate)));
		last_text_time = now;
	}
	// Moved on at each call, also when the text is kept, so the next duration spans one frame and
	// not the time since the last text.
	last_frame_time = now;
}

void fps_counter::render(sys::state& state, int32_t x, int32_t y) {
	count_frame(state, std::chrono::steady_clock::now());
	simple_text::render(state, x, y);
}

bool toggle_fps_counter(sys::state& state) {
	return open_window(state, window_id::fps_counter) != nullptr;
}

} // namespace ui
