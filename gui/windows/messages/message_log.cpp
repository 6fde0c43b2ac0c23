// The message log window, its list of entries and its category switches.
#include "gui/windows/messages/message_log.hpp"

#include <algorithm>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

message_log_window* log_window(sys::state& state) {
	return dynamic_cast<message_log_window*>(window_of(state, window_id::message_log));
}
notification::message const* entry_of(sys::state& state, element& e) {
	auto* log = log_window(state);
	auto const index = query_up<message_log_index>(state, e.parent).value;
	return log && index < log->entries.size() ? &log->entries[index] : nullptr;
}

// A stacked writer that notes where the first box it places ends.
class first_box_layout : public text::stacked_layout {
public:
	using stacked_layout::stacked_layout;
	size_t first_box_end = 0;
	bool first_placed = false;
	void close_box(text::layout_box& box) override {
		place_box(box);
		if(!first_placed)
			first_box_end = target.chunks.size();
		first_placed = true;
	}
};

// The chunks of the first line of the first box the message's body writes (an event's name, the
// sentence of another message), laid out from the pen on and cut with an ellipsis at the line's end,
// with y from the line's top; none for a body that writes nothing.
std::vector<text::text_chunk> first_body_line(sys::state& state, notification::message const& m,
		text::layout_parameters const& line, float pen) {
	std::vector<text::text_chunk> first;
	if(!m.body)
		return first;
	text::layout body;
	auto p = line;
	p.single_line = 1;
	if(is_rtl(state))
		p.right = int16_t(pen);
	else
		p.left = int16_t(pen);
	size_t end = 0;
	{
		first_box_layout writer(state, body, p);
		m.body(state, writer);
		end = writer.first_placed ? writer.first_box_end : body.chunks.size();
	}
	end = std::min(end, body.chunks.size());
	if(end == 0)
		return first;
	int32_t top = body.chunks.front().y;
	for(size_t i = 0; i < end; ++i)
		top = std::min<int32_t>(top, body.chunks[i].y);
	// A line break inside the box starts a line that the entry does not show.
	int32_t const advance = std::max(text::layout_line_advance(state, p), 1);
	for(size_t i = 0; i < end; ++i) {
		auto& c = body.chunks[i];
		if(c.y - top >= advance)
			continue;
		c.y = int16_t(c.y - top);
		first.push_back(std::move(c));
	}
	return first;
}

} // namespace

// ---- Entries

void message_log_entry::on_update(sys::state& state) {
	auto const* m = entry_of(state, *this);
	if(!m)
		return;
	lines_layout.chunks.clear();
	lines_layout.number_of_lines = 0;
	first_line = 0;
	auto p = box_layout_parameters(state, base_data, false);
	p.default_colour = text::text_colour::white;
	p.suppress_links = 1;
	text::stacked_layout writer(state, lines_layout, p);
	auto box = text::open_layout_box(writer, 0);
	// A message without a first nation shows no first flag.
	if(auto const source = identity_of(state, m->source)) {
		text::add_flag_icon_to_box(state, writer, box, source);
		text::add_space_to_box(state, writer, box);
	}
	if(auto const target = identity_of(state, m->target)) {
		text::add_flag_icon_to_box(state, writer, box, target);
		text::add_space_to_box(state, writer, box);
	}
	text::add_unparsed_text_to_box(state, writer, box, ":", text::text_colour::white, {});
	text::add_space_to_box(state, writer, box);
	// The line shows the message's title: the body's first line, else (a body that writes nothing)
	// the name of the message's kind.
	auto title = first_body_line(state, *m, p, box.x_position);
	if(title.empty() && m->title)
		text::add_key_name_text_to_box(state, writer, box, m->title);
	writer.close_box(box);
	// On the line of the ":" before it (a flag's icon may stand higher).
	int32_t const line_y = lines_layout.chunks.empty() ? 0 : lines_layout.chunks.back().y;
	for(auto& c : title) {
		c.y = int16_t(c.y + line_y);
		lines_layout.chunks.push_back(std::move(c));
	}
	visible_lines = line_height > 0.0f ? int32_t(float(base_data.size_y) / line_height) : 1;
}
void message_log_entry::button_action(sys::state&) { }
tooltip_behavior message_log_entry::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void message_log_entry::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(auto const* m = entry_of(state, *this); m && m->body)
		m->body(state, contents);
}

owned_element message_log_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "messagelogbutton")
		return make_element<message_log_entry>(state, id);
	return nullptr;
}
std::string_view message_log_listbox::row_definition_name() {
	return "logtext";
}

// ---- Categories and close

bool message_log_category_checkbox::is_active(sys::state& state) {
	typed_payload payload(message_category_query{category, false});
	if(!parent || send_up(parent, state, payload) != message_result::consumed)
		return false;
	auto const* answer = payload.get<message_category_query>();
	return answer && answer->on;
}
void message_log_category_checkbox::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, message_category_toggle{category});
}
tooltip_behavior message_log_category_checkbox::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void message_log_category_checkbox::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, tooltip_key);
	contents.close_box(box);
}

// ---- The window

namespace {

// Hides the log.
void close_message_log(sys::state& state, element&) {
	if(auto* log = log_window(state))
		log->set_visible(state, false);
}

struct category_row {
	std::string_view name;
	message_category category;
	std::string_view tooltip;
};
constexpr category_row category_rows[] = {
	{"messagecat_combat", message_category::combat, "messagesettings_combat"},
	{"messagecat_diplomacy", message_category::diplomacy, "messagesettings_diplomacy"},
	{"messagecat_units", message_category::units, "messagesettings_units"},
	{"messagecat_provinces", message_category::provinces, "messagesettings_provinces"},
	{"messagecat_events", message_category::events, "messagesettings_events"},
	{"messagecat_others", message_category::others, "messagesettings_other"},
};

constexpr child_row<message_log_window> log_children[] = {
	{"close", &action_child<message_log_window, close_message_log>},
	{"closebutton", &action_child<message_log_window, close_message_log>},
	{"messagelog", &kept_child<message_log_window, message_log_listbox, &message_log_window::list>},
};
static_assert(child_names_unique(log_children));

} // namespace

owned_element message_log_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<message_log_window>(log_children, *this, state, name, id))
		return made;
	for(auto const& r : category_rows) {
		if(r.name != name)
			continue;
		auto made = make_element<message_log_category_checkbox>(state, id);
		if(made) {
			made->category = r.category;
			made->tooltip_key = r.tooltip;
		}
		return made;
	}
	return nullptr;
}

void message_log_window::append(sys::state& state, notification::message const& m) {
	entries.push_back(m);
	// Kept to the limit on every append, so a log never opened does not grow without end.
	if(entries.size() > entry_limit)
		entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(entries.size() - entry_limit));
	if(is_visible())
		on_update(state);
}

message_result message_log_window::on_broadcast(sys::state&, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	entries.clear();
	return message_result::seen;
}

void message_log_window::on_update(sys::state& state) {
	if(entries.size() > entry_limit)
		entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(entries.size() - entry_limit));
	if(!list)
		return;
	// Follow the newest when the view showed the last row (or every row fits).
	auto* slider = list->slider;
	bool const at_end = !slider || slider->raw_value >= slider->upper_value;
	list->items.clear();
	for(uint32_t i = 0; i < entries.size(); ++i)
		list->items.push_back(message_log_index{i});
	list->update_rows(state);
	if(at_end && slider) {
		slider->update_raw_value(state, slider->upper_value);
		state.ui_data.last_tooltip_element = nullptr;
		list->update_rows(state);
	}
}

message_result message_log_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto* q = payload.get<message_category_query>()) {
		auto const c = size_t(q->category);
		q->on = c < categories.size() && categories[c];
		return message_result::consumed;
	}
	if(auto const* t = payload.get<message_category_toggle>()) {
		if(auto const c = size_t(t->category); c < categories.size())
			categories[c] = !categories[c];
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* a = payload.get<message_log_append>()) {
		if(a->message)
			append(state, *a->message);
		return message_result::consumed;
	}
	return message_result::unseen;
}

owned_element make_message_log_window(sys::state& state, element_definition_id definition) {
	auto made = make_element<message_log_window>(state, definition);
	if(made)
		made->set_visible(state, false);
	return made;
}

} // namespace ui
