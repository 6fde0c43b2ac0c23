// The technology window: the five folder tabs, the groups and entries of the shown category, the
// current research, the selected technology's panel and the list of inventions within reach.
#include "gui/windows/technology/technology_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "descriptions/explanations/invention_texts.hpp"
#include "descriptions/explanations/technology_texts.hpp"

#include "commands/economy.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/sounds.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/condition_walks.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "gui/values/politics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The window lays out and offers these categories only.
constexpr int32_t laid_out_categories = 5;

// The size is checked as well as the null id, so an id from outside the loaded technologies reads
// as invalid instead of indexing past the container. The other helpers and the elements call this
// before they read a technology's fields.
bool valid_technology(sys::state const& state, dcon::technology_id t) noexcept {
	return t && uint32_t(t.index()) < state.container.technology_size();
}
bool valid_invention(sys::state const& state, dcon::invention_id i) noexcept {
	return i && uint32_t(i.index()) < state.container.invention_size();
}

// Answers false for a null nation or technology, so callers can ask without checking first. The
// id's value is its index plus one, which is why the bound is "at most the key count": with 80
// keys, value 80 is index 79, the last one held.
bool knows(sys::state const& state, dcon::nation_id n, dcon::technology_id t) {
	auto const& known = state.container.nation.active_technologies;
	return n && valid_technology(state, t) && t.value <= known.key_count() && known.get(n, t);
}
// The same test as knows, made on the nation's inventions.
bool discovered(sys::state const& state, dcon::nation_id n, dcon::invention_id i) {
	auto const& made = state.container.nation.active_inventions;
	return n && valid_invention(state, i) && i.value <= made.key_count() && made.get(n, i);
}

// The category of the technology's folder; none_of_them for a folder past the list.
culture::tech_category category_of(sys::state const& state, dcon::technology_id t) {
	if(!valid_technology(state, t))
		return culture::tech_category::none_of_them;
	size_t const folder = state.container.technology.folder_index[t];
	auto const& folders = state.culture_definitions.tech_folders;
	// The folder index comes from the technology and is checked against the list before use. A
	// caller that compares the result with one of the laid out categories then simply skips such a
	// technology.
	return folder < folders.size() ? folders[folder].category : culture::tech_category::none_of_them;
}

// The null and range tests run first, so the command's own check is reached only with a nation and
// a technology that exist. The interface thus offers research by the same rule as the command.
bool can_start(sys::state const& state, dcon::nation_id n, dcon::technology_id t) {
	return n && valid_technology(state, t) && command::can_start_research(state, n, command::start_research_data{t});
}

std::string category_name(sys::state const& state, culture::tech_category c) {
	return text::key_name_to_plain_string(state, culture::get_tech_category_name(c));
}

// One box of plain text in a colour.
void add_plain_box(sys::state& state, text::layout_base& writer, std::string const& s, text::text_colour colour) {
	auto box = text::open_layout_box(writer, 0);
	text::add_string_to_box(state, writer, box, s, colour);
	writer.close_box(box);
}

// The research bonus of the category and where it comes from, with its heading.
void research_bonus_lines(sys::state& state, text::layout_base& writer, dcon::nation_id n, culture::tech_category c) {
	// The slot is filled in by research_bonus_slot and is read only when that call returns true. A
	// category without a bonus slot, or a null nation, writes nothing at all.
	sys::national_mod_offsets slot{};
	if(n && culture::research_bonus_slot(c, slot))
		active_modifiers_description(state, writer, n, 0, uint32_t(slot), true);
}

// An empty line of the layout's line height.
void add_empty_line(sys::state& state, text::layout_base& writer) {
	auto box = text::open_layout_box(writer, 0);
	text::add_blank_line(state, writer, box);
	writer.close_box(box);
}

// The answer depends on where the asking element sits. Inside an entry the entry window answers
// with its own technology; inside the selected technology's panel the question climbs to the
// technology window, which answers with the selection. The result may be null, so callers test it.
dcon::technology_id technology_of(sys::state& state, element* from) {
	return query_up<dcon::technology_id>(state, from);
}
dcon::invention_id invention_of(sys::state& state, element* from) {
	return query_up<dcon::invention_id>(state, from);
}

// A definition's position; false (with the name reported once) when the GUI files lack it.
bool definition_position(sys::state const& state, std::string_view name, xy_pair& at) {
	// On failure the caller's position is left as it was, so the return value must be looked at
	// before the position is used.
	auto const* d = definition_of(state, definition_or_report(state, name));
	if(!d)
		return false;
	at = xy_pair{d->position_x, d->position_y};
	return true;
}

// Positions are summed in 32 bits and stored in 16. A sum of 40000 is stored as 32767 and -40000
// as -32768, where a plain cast would wrap round to the other side of the screen.
int16_t clamp16(int32_t v) noexcept {
	return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

} // namespace

// ---- the window ----

owned_element make_technology_window(sys::state& state, element_definition_id definition) {
	return make_element<technology_window>(state, definition);
}

// Every kind of probe is claimed, whatever its position, so the window counts as hit even where no
// child lies under the mouse.
message_result technology_window::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

// This is where the questions sent up by the children end. The window holds the selection, the
// shown category and the sort order once, and the children ask for them when they update instead
// of keeping copies that would have to be kept in step.
message_result technology_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, selected)
			|| answer(payload, state.local_player_nation)
			|| answer(payload, technology_folder_category{shown_category})
			|| answer(payload, technology_sort_order{sort_order}))
		return message_result::consumed;
	// Unlike the payloads above, this one carries a request and not a question: a sort button
	// sends it up when it is clicked.
	if(auto const* change = payload.get<technology_sort_order_change>()) {
		sort_order = change->value;
		// The new order must be stored before this update, because the invention list asks the
		// window for the order while it rebuilds its rows.
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Two changes arrive from above or from the window's own children: another category, which touches
// visibility, and another selection, which touches only the panel. Neither starts any research.
message_result technology_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* c = payload.get<technology_folder_category>()) {
		shown_category = c->value;
		// The children have seen it once already when it came through this window's dispatch; they
		// only set their visibility, so a second delivery changes nothing.
		for(int32_t i = 0; auto* child = child_at(i); ++i)
			(void)child->dispatch_broadcast(state, payload);
		return message_result::consumed;
	}
	if(auto const* s = payload.get<technology_selection>()) {
		// The selection may be a null id, since the entry button sends on whatever it found. The
		// panel's elements check it and fall back to empty text.
		selected = s->technology;
		// The pointer is set when the child table makes "selected_tech_window". It stays null when
		// the window's definition has no such child.
		if(panel)
			panel->dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

namespace {

// One button type serves the three sort orders; the order it sends and the key of its tooltip are
// what tell the buttons apart. A failed creation is passed on as null.
owned_element make_sort_button(sys::state& state, element_definition_id id, invention_order order, std::string_view key) {
	auto made = make_element<technology_sort_button>(state, id);
	if(made) {
		made->order = order;
		made->tooltip_key = key;
	}
	return made;
}

// Maps the names used in the GUI definition to the element type that gives each one its behaviour.
// An entry made with kept_child also stores the pointer in the named member, which is how
// on_broadcast reaches the panel later.
constexpr child_row<technology_window> window_children[] = {
	{"main_bg", &child_of<technology_window, image>},
	{"bg_tech", &child_of<technology_window, image>},
	{"close_button", &child_of<technology_window, generic_close_button>},
	{"administration_type", &child_of<technology_window, tech_school_text>},
	{"research_progress", &child_of<technology_window, tech_research_icon>},
	{"research_progress_name", &child_of<technology_window, current_research_text>},
	{"research_progress_category", &child_of<technology_window, current_research_category_text>},
	{"inventions", &child_of<technology_window, invention_list>},
	{"sort_by_type",
		[](technology_window&, sys::state& state, element_definition_id id) {
			return owned_element(make_sort_button(state, id, invention_order::by_type, "technologyview_sort_by_type_tooltip"));
		}},
	{"sort_by_name",
		[](technology_window&, sys::state& state, element_definition_id id) {
			return owned_element(make_sort_button(state, id, invention_order::by_name, "technologyview_sort_by_name_tooltip"));
		}},
	{"sort_by_percent",
		[](technology_window&, sys::state& state, element_definition_id id) {
			return owned_element(make_sort_button(state, id, invention_order::by_chance, "technologyview_sort_by_percent_tooltip"));
		}},
	{"selected_tech_window", &kept_child<technology_window, selected_technology_window, &technology_window::panel>},
};
// Rows are found by name, so a second row with the same name could not be told from the first. The
// check stops the build in that case.
static_assert(child_names_unique(window_children));

} // namespace

owned_element technology_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<technology_window>(window_children, *this, state, name, id);
}

// Builds the tabs, and then the groups and entries of all five categories at once. Changing the
// category later only shows and hides what was made here, so nothing is created or destroyed while
// the window is in use.
void technology_window::on_create(sys::state& state) {
	window::on_create(state);

	// The five tabs side by side from the first tab's place, each as wide as its definition.
	xy_pair folder_at{};
	auto const folder_definition = definition_or_report(state, "folder_window");
	if(definition_position(state, "folder_offset", folder_at) && folder_definition) {
		int32_t x = folder_at.x;
		for(int32_t i = 0; i < laid_out_categories; ++i) {
			auto tab = make_element<technology_folder_window>(state, folder_definition);
			// When one tab cannot be made the rest are given up too, as they would come from the
			// same definition.
			if(!tab)
				break;
			tab->set_category(state, culture::tech_category(i));
			// The running x stays in 32 bits and is narrowed only when stored. With the first tab
			// at 20 and a width of 100, the tabs stand at 20, 120, 220, 320 and 420.
			tab->base_data.position_x = clamp16(x);
			tab->base_data.position_y = folder_at.y;
			x += tab->base_data.size_x;
			// The window takes ownership here and the local pointer is empty afterwards, so the
			// category and position have to be set before this line.
			add_child_to_front(std::move(tab));
		}
	}

	// Each folder of a category is a column: its heading at the group offset, its technologies below.
	xy_pair group_at{};
	xy_pair entry_at{};
	bool const have_offsets = definition_position(state, "tech_group_offset", group_at);
	bool const have_entry_offset = definition_position(state, "tech_offset", entry_at);
	auto const group_definition = definition_or_report(state, "tech_group");
	auto const entry_definition = definition_or_report(state, "tech_window");
	auto const& folders = state.culture_definitions.tech_folders;
	// For each folder, its column number within its own category. Folders of different categories
	// share column numbers, as they are not shown together.
	std::vector<int32_t> column(folders.size(), 0);
	// For each folder, how many entries have been placed so far, which is also the row of the next
	// one.
	std::vector<int32_t> placed(folders.size(), 0);
	std::array<int32_t, laid_out_categories> columns_in{};
	for(size_t f = 0; f < folders.size(); ++f) {
		auto const c = int32_t(folders[f].category);
		// Columns are numbered in folder order. Folders with the categories 0, 1, 0, 1, 0 get the
		// columns 0, 0, 1, 1, 2. A folder of another category keeps column 0, which is never used
		// because the loops below pass over it.
		if(c >= 0 && c < laid_out_categories)
			column[f] = columns_in[size_t(c)]++;
	}
	// Headings and entries are both measured from the group offset, so without it neither is laid
	// out. A missing entry offset drops the entries alone.
	if(have_offsets) {
		for(int32_t c = 0; c < laid_out_categories; ++c) {
			if(group_definition) {
				for(size_t f = 0; f < folders.size(); ++f) {
					if(int32_t(folders[f].category) != c)
						continue;
					auto group = make_element<technology_group_window>(state, group_definition);
					// Leaves only the loop over the folders; the entries of this category are
					// still tried.
					if(!group)
						break;
					group->category = culture::tech_category(c);
					// The heading text goes in as a payload and is handled by the group's
					// on_broadcast, which needs the name child to exist already. The group is not
					// attached yet, so no other element sees the key.
					typed_payload name(folders[f].name);
					(void)group->dispatch_broadcast(state, name);
					// With the group offset at 30 and groups 150 wide, the folder in column 2 is
					// put at 30 + 2 * 150 = 330.
					group->base_data.position_x = clamp16(group_at.x + column[f] * group->base_data.size_x);
					group->base_data.position_y = group_at.y;
					add_child_to_front(std::move(group));
				}
			}
			if(!entry_definition || !have_entry_offset)
				continue;
			// The walk runs in the order of the technologies' indices, and that order becomes the
			// order from top to bottom in each column.
			for(auto t : state.container.technology_range()) {
				size_t const f = state.container.technology.folder_index[t];
				// A technology whose folder index is past the list gets no entry. Any other passes
				// this test for at most one category, so it cannot be placed twice.
				if(f >= folders.size() || int32_t(folders[f].category) != c)
					continue;
				auto entry = make_element<technology_entry_window>(state, entry_definition);
				if(!entry)
					break;
				// The entry must know its technology before it is used: its on_message answers
				// with it, and its button, name and frame all depend on that answer.
				typed_payload id(t);
				(void)entry->dispatch_broadcast(state, id);
				// The step is the entry's own width, not the group's, so entries stand under their
				// headings when the two definitions are equally wide.
				entry->base_data.position_x = clamp16(group_at.x + column[f] * entry->base_data.size_x);
				// With the group offset at 100, the entry offset at 40 and entries 50 high, the
				// third entry of a folder goes to 100 + 40 + 2 * 50 = 240. Of the entry offset
				// only y is used.
				entry->base_data.position_y =
					clamp16(group_at.y + entry_at.y + placed[f] * entry->base_data.size_y);
				++placed[f];
				add_child_to_front(std::move(entry));
			}
		}
	}

	// Sent after everything has been added, so that each group receives the starting category and
	// hides itself if it belongs to another one. Sent earlier, it would miss the later children.
	typed_payload shown(technology_folder_category{shown_category});
	(void)dispatch_broadcast(state, shown);
	// The window starts out hidden and is shown on request.
	set_visible(state, false);
}

// ---- folder tabs and groups ----

tooltip_behavior technology_folder_tab_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Lists the technologies of the tab's category, coloured by how far the player is with them, and
// then the category's research bonus.
void technology_folder_tab_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = state.local_player_nation;
	// Without a player nation there is nothing to index, so the current research is taken as null.
	// It then matches no technology of the walk, and every name comes out grey.
	auto const current = n ? state.container.nation.current_research[n] : dcon::technology_id{};
	for(auto t : state.container.technology_range()) {
		if(category_of(state, t) != category)
			continue;
		// The order of the tests matters, because the first that holds decides: known, then being
		// researched, then open to research, and grey for what is out of reach for now.
		auto const colour = knows(state, n, t) ? text::text_colour::green
			: t == current                     ? text::text_colour::blue
			: can_start(state, n, t)           ? text::text_colour::red
																				 : text::text_colour::grey;
		add_plain_box(state, contents, text::key_to_plain_string(state, state.container.technology.name[t]), colour);
	}
	research_bonus_lines(state, contents, n, category);
}

namespace {

struct category_counts {
	int32_t total = 0;
	int32_t researched = 0;
};
// Walks all technologies on each call and keeps no result, so the bar and the number beside it
// agree whenever they are updated together. Without a player nation the total is still counted and
// the researched count is 0.
category_counts count_category(sys::state const& state, culture::tech_category c) {
	category_counts out;
	auto const n = state.local_player_nation;
	for(auto t : state.container.technology_range()) {
		if(category_of(state, t) != c)
			continue;
		++out.total;
		if(knows(state, n, t))
			++out.researched;
	}
	return out;
}

} // namespace

void technology_folder_progress::on_update(sys::state& state) {
	auto const counts = count_category(state, category);
	// 9 researched out of 36 gives 0.25. An empty category gives 0 and never reaches the division
	// by zero.
	progress = counts.total > 0 && counts.researched > 0 ? float(counts.researched) / float(counts.total) : 0.0f;
}

void technology_folder_discovered_text::on_update(sys::state& state) {
	// The text reads as researched over total, for example "9/36", from the same count as the
	// progress bar.
	auto const counts = count_category(state, category);
	set_text(state, text::key_name_to_plain_string(state,
		std::to_string(counts.researched) + "/" + std::to_string(counts.total)));
}

namespace {
// All five children are kept as pointers, because set_category has to reach them after they are
// made.
constexpr child_row<technology_folder_window> folder_children[] = {
	{"folder_button", &kept_child<technology_folder_window, technology_folder_tab_button, &technology_folder_window::button>},
	{"folder_icon", &kept_child<technology_folder_window, image, &technology_folder_window::icon>},
	{"folder_category", &kept_child<technology_folder_window, simple_text, &technology_folder_window::category_text>},
	{"folder_progress", &kept_child<technology_folder_window, technology_folder_progress, &technology_folder_window::progress>},
	{"folder_number_discovered",
		&kept_child<technology_folder_window, technology_folder_discovered_text, &technology_folder_window::discovered>},
};
static_assert(child_names_unique(folder_children));
} // namespace

owned_element technology_folder_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<technology_folder_window>(folder_children, *this, state, name, id);
}

// Hands the category to each child that needs it. Any of the children may be missing from the
// definition, so each pointer is tested first.
void technology_folder_window::set_category(sys::state& state, culture::tech_category c) {
	category = c;
	if(button)
		button->category = c;
	// The category's number doubles as the frame, so the icon's frames have to be in the order of
	// the category enumeration.
	if(icon)
		icon->frame = int32_t(c);
	if(category_text)
		category_text->set_text(state, category_name(state, c));
	if(progress) {
		progress->category = c;
		// The count made for the former category would stay on show until the next update, so both
		// counting children are recomputed at once.
		progress->on_update(state);
	}
	if(discovered) {
		discovered->category = c;
		discovered->on_update(state);
	}
}

namespace {
constexpr child_row<technology_group_window> group_children[] = {
	{"group_name", &kept_child<technology_group_window, simple_text, &technology_group_window::group_name>},
};
static_assert(child_names_unique(group_children));
} // namespace

owned_element technology_group_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<technology_group_window>(group_children, *this, state, name, id);
}

// Takes two payloads: a text key, sent once while the window is built, becomes the heading, and a
// category decides whether the group is visible. The group's own category is set directly by the
// builder and not through here.
message_result technology_group_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* key = payload.get<dcon::text_key>()) {
		if(group_name)
			group_name->set_text(state, text::key_to_plain_string(state, *key));
		return message_result::consumed;
	}
	if(auto const* c = payload.get<technology_folder_category>()) {
		set_visible(state, c->value == category);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- entries and the research queue ----

int32_t technology_entry_frame(sys::state const& state, dcon::nation_id n, dcon::technology_id t) {
	// Frame 1 is known, 0 is being researched, 2 can be started and 3 is anything else. The
	// technology must not be null: with a nation that researches nothing, null would equal its
	// current research and give 0. The entry's on_update checks this before it asks.
	if(knows(state, n, t))
		return 1;
	if(n && t == state.container.nation.current_research[n])
		return 0;
	return can_start(state, n, t) ? 2 : 3;
}

// Counted from 1 so that 0 can mean "not queued": the first technology in the queue gives 1, the
// third gives 3.
int32_t research_queue_position(sys::state const& state, dcon::technology_id t) noexcept {
	auto const& queue = window_records_of(state).research_queue;
	auto const it = std::find(queue.begin(), queue.end(), t);
	return it == queue.end() ? 0 : int32_t(it - queue.begin()) + 1;
}

// A plain click selects and does not start research. The selection is broadcast from the
// technology window itself, whose on_broadcast stores it and updates the panel.
void technology_entry_button::button_action(sys::state& state) {
	auto const t = technology_of(state, parent);
	if(auto* w = window_of(state, window_id::technology)) {
		typed_payload selection(technology_selection{t});
		(void)w->dispatch_broadcast(state, selection);
	}
}

// Takes the technology out of the research queue. One that is not queued, or a null one, changes
// nothing and asks for no refresh.
void technology_entry_button::button_right_action(sys::state& state) {
	auto const t = technology_of(state, parent);
	auto& queue = window_records_of(state).research_queue;
	auto const it = std::find(queue.begin(), queue.end(), t);
	if(!t || it == queue.end())
		return;
	queue.erase(it);
	// Removing an entry moves up those behind it, so other entries show a new number as well: with
	// the first of three gone, "(2)" becomes "(1)" and "(3)" becomes "(2)".
	state.ui_refresh_requested.store(1);
}

// Puts the technology at the end of the research queue. One already queued is moved there instead
// of being added twice: in a queue of A, B, C, a shift click on A gives B, C, A.
void technology_entry_button::button_shift_action(sys::state& state) {
	auto const t = technology_of(state, parent);
	if(!valid_technology(state, t))
		return;
	auto const n = state.local_player_nation;
	auto& queue = window_records_of(state).research_queue;
	if(auto const it = std::find(queue.begin(), queue.end(), t); it != queue.end()) {
		// Falls through to push_back below, which is what turns the removal into a move. This
		// keeps each technology in the queue at most once.
		queue.erase(it);
	} else if(knows(state, n, t) || (n && state.container.nation.current_research[n] == t)) {
		// What is already known or under way has no place in the queue.
		return;
	}
	queue.push_back(t);
	if(parent)
		parent->dispatch_update(state);
}

tooltip_behavior technology_entry_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void technology_entry_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const t = technology_of(state, parent);
	if(!valid_technology(state, t))
		return;
	auto const& c = state.container;
	// Name and description are written only when a text exists for them, so the tooltip does not
	// show a bare key.
	if(text::is_localised(state, c.technology.name[t]))
		add_plain_box(state, contents, text::key_to_plain_string(state, c.technology.name[t]), text::text_colour::yellow);
	if(text::is_localised(state, c.technology.desc[t])) {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, c.technology.desc[t]);
		contents.close_box(box);
	}
	// The technology's effects come here once their description writer exists.
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "tech_queue_explain");
	contents.close_box(box);
}

void technology_entry_name_text::on_update(sys::state& state) {
	auto const t = technology_of(state, parent);
	if(!valid_technology(state, t)) {
		set_text(state, std::string_view());
		return;
	}
	auto name = text::key_to_plain_string(state, state.container.technology.name[t]);
	// A queued technology shows its place before its name, as in "(2) Name". Position 0 means not
	// queued and fails the condition, so the name stays plain.
	if(int32_t const p = research_queue_position(state, t))
		name = "(" + std::to_string(p) + ") " + name;
	set_text(state, name);
}

namespace {
constexpr child_row<technology_entry_window> entry_children[] = {
	{"start_research", &kept_child<technology_entry_window, technology_entry_button, &technology_entry_window::button>},
	{"tech_name", &child_of<technology_entry_window, technology_entry_name_text>},
};
static_assert(child_names_unique(entry_children));
} // namespace

owned_element technology_entry_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<technology_entry_window>(entry_children, *this, state, name, id);
}

// Answers the question of technology_of for the elements inside this entry. Being nearer than the
// technology window, it answers first, so they get the entry's technology and not the selected
// one.
message_result technology_entry_window::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, technology))
		return message_result::consumed;
	return message_result::unseen;
}

// The state frame is worked out anew on each update, so it follows discoveries and changes of the
// current research.
void technology_entry_window::on_update(sys::state& state) {
	if(technology && button)
		button->frame = technology_entry_frame(state, state.local_player_nation, technology);
}

// ---- the header ----

void current_research_category_text::on_update(sys::state& state) {
	// The nation is asked for upwards and answered by the technology window with the local player.
	// No nation or no current research leaves the text empty.
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const t = n ? state.container.nation.current_research[n] : dcon::technology_id{};
	if(!valid_technology(state, t)) {
		set_text(state, std::string_view());
		return;
	}
	size_t const f = state.container.technology.folder_index[t];
	auto const& folders = state.culture_definitions.tech_folders;
	if(f >= folders.size()) {
		set_text(state, std::string_view());
		return;
	}
	// Folder first and category second, with a comma between them. The folder index was checked
	// above, since both names are read through it.
	set_text(state, text::key_to_plain_string(state, folders[f].name) + ", " + category_name(state, folders[f].category));
}

// The button changes nothing itself. The request climbs from its parent to the technology window,
// which keeps the order and updates the list.
void technology_sort_button::button_action(sys::state& state) {
	(void)send_up(parent, state, technology_sort_order_change{order});
}
tooltip_behavior technology_sort_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void technology_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	add_plain_box(state, contents, text::key_name_to_plain_string(state, tooltip_key), text::text_colour::white);
}

// ---- the selected technology ----

void technology_picture::on_update(sys::state& state) {
	auto const t = technology_of(state, parent);
	// Without a selection the picture stays as its definition draws it.
	if(valid_technology(state, t) && state.container.technology.image[t])
		base_data.data.image.sprite = state.container.technology.image[t].value;
}

void technology_name_label::on_update(sys::state& state) {
	auto const t = technology_of(state, parent);
	set_text(state, valid_technology(state, t) ? text::key_to_plain_string(state, state.container.technology.name[t]) : std::string());
}

void technology_year_text::on_update(sys::state& state) {
	auto const t = technology_of(state, parent);
	set_text(state, valid_technology(state, t) ? std::to_string(state.container.technology.year[t]) : std::string());
}

// A cost meant as 3600 may arrive as 3599.9998, and cutting off the fraction directly would show
// 3599.
int32_t whole_technology_cost(float cost) noexcept {
	// A product meant as a whole number may land a float step below it: cut what it meant.
	return narrowing::to_int32(text::near_whole(cost));
}

namespace {
// Taken from the interface's date and not from current_date, counted from the scenario's start
// date. The shown cost and its tooltip both use it, so they speak of the same year.
int32_t current_year(sys::state const& state) {
	return state.ui_date.to_ymd(state.start_date).year;
}
} // namespace

// The cost depends on the nation and the year as well as on the technology, so without a player
// nation there is no number to show.
void technology_cost_text::on_update(sys::state& state) {
	auto const t = technology_of(state, parent);
	auto const n = state.local_player_nation;
	if(!valid_technology(state, t) || !n) {
		set_text(state, std::string_view());
		return;
	}
	set_text(state, std::to_string(whole_technology_cost(culture::effective_technology_cost(state, current_year(state), n, t))));
}
tooltip_behavior technology_cost_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Explains the cost in parts: the base value, the research bonuses of the category, the share from
// an overlord that knows the technology, and the effect of the technology's age.
void technology_cost_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const t = technology_of(state, parent);
	auto const n = state.local_player_nation;
	if(!valid_technology(state, t) || !n)
		return;
	auto const& c = state.container;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "base_value");
		text::add_space_to_box(state, contents, box);
		text::add_substitution_to_box(state, contents, box, int64_t(c.technology.cost[t]), text::text_colour::white);
		contents.close_box(box);
	}
	research_bonus_lines(state, contents, n, category_of(state, t));
	auto const overlord = c.overlord.ruler[n];
	// The line appears only when it has something to say: there is an overlord, it knows this
	// technology, and the factor differs from 1.
	if(overlord && knows(state, overlord, t) && state.defines.tech_factor_vassal != 1.0f)
		text::add_line_with_variable(state, contents, "tech_ol_tt", text::variable::x,
			text::percentage{state.defines.tech_factor_vassal});
	// The age is measured in spans. In 1850, a technology of 1840 with a span of 20 years has age
	// 0.5 and leaves a factor of 0.5, shown as a percentage.
	float const age = float(current_year(state) - int32_t(c.technology.year[t])) / state.defines.tech_year_span;
	// A technology ahead of its year has a negative age, which is raised to 0. The factor is then
	// exactly 1 and the line below is left out.
	float const f = 1.0f - std::max(0.0f, age);
	if(f != 1.0f)
		text::add_line_with_variable(state, contents, "tech_year_tt", text::variable::x, text::percentage{f});
}

// The size is changed before make_parts, so the parts are made with the final one. A definition of
// 200 by 112 becomes 190 by 2 * (112 - 12) = 200.
void technology_effect_text::on_create(sys::state& state) {
	base_data.size_x = clamp16(base_data.size_x - 10);
	base_data.size_y = clamp16(2 * (base_data.size_y - 12));
	make_parts(state);
}
void technology_effect_text::on_update(sys::state& state) {
	if(!text_area)
		return;
	auto& area = *text_area;
	// The old text is cleared on every path, so dropping the selection leaves an empty area and
	// not the last description. The line count is reset with it because the two belong together.
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto const t = technology_of(state, parent);
	if(t && state.container.technology_is_valid(t)) {
		auto p = box_layout_parameters(state, area.base_data, area.black_text);
		p.suppress_links = 1;
		text::stacked_layout writer(state, area.text_layout, p);
		technology_description(state, writer, t);
	}
	// Runs after the writer has gone out of scope and also when nothing was written, so the
	// scrollbar follows the new length in both cases.
	update_scrollbar(state);
}

void invention_bulb_icon::on_update(sys::state& state) {
	auto const i = invention_of(state, parent);
	auto const n = state.local_player_nation;
	// Frame 1 is discovered, 2 means the technology is known but the invention not yet made, and 0
	// is neither. The technology asked for is the one the panel shows, since the row lies inside
	// it.
	frame = discovered(state, n, i) ? 1 : knows(state, n, technology_of(state, parent)) ? 2 : 0;
}
tooltip_behavior invention_bulb_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Picks its text by the same tests in the same order as the frame above. A change to one has to be
// made in the other, or the bulb and its tooltip will disagree.
void invention_bulb_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const i = invention_of(state, parent);
	auto const n = state.local_player_nation;
	text::add_key_name_line(state, contents,
		discovered(state, n, i)                             ? "invention_bulb_3"
		: knows(state, n, technology_of(state, parent)) ? "invention_bulb_2"
																										: "invention_bulb_1",
		0);
}

void invention_name_text::on_update(sys::state& state) {
	auto const i = invention_of(state, parent);
	set_text(state, valid_invention(state, i) ? text::key_to_plain_string(state, state.container.invention.name[i]) : std::string());
}
tooltip_behavior invention_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Serves both lists that show invention names, the panel's and the window's, since each row type
// uses this element.
void invention_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const i = invention_of(state, parent);
	if(!valid_invention(state, i))
		return;
	auto const& c = state.container;
	if(c.invention.name[i])
		add_plain_box(state, contents, text::key_to_plain_string(state, c.invention.name[i]), text::text_colour::yellow);
	if(c.invention.desc[i]) {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, c.invention.desc[i]);
		contents.close_box(box);
	}
	add_empty_line(state, contents);
	invention_description(state, contents, i, 0);
}

namespace {
constexpr child_row<technology_possible_invention_row> possible_invention_children[] = {
	{"invention_icon", &child_of<technology_possible_invention_row, invention_bulb_icon>},
	{"i_invention_name", &child_of<technology_possible_invention_row, invention_name_text>},
};
static_assert(child_names_unique(possible_invention_children));
} // namespace

owned_element technology_possible_invention_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<technology_possible_invention_row>(possible_invention_children, *this, state, name, id);
}

// Finds the inventions that depend on the selected technology by walking the condition of each one
// and looking for the technology in it. Inventions already made are listed too; the bulb tells
// them apart.
void technology_possible_inventions::on_update(sys::state& state) {
	items.clear();
	auto const t = technology_of(state, parent);
	if(valid_technology(state, t)) {
		for(auto i : state.container.invention_range()) {
			auto const limit = state.container.invention.limit[i];
			// An invention without a condition cannot mention the technology.
			if(!limit)
				continue;
			// The walk reports through the pointer it is given, so the flag must start at 0 for
			// each invention; otherwise one hit would carry over to all that follow.
			uint8_t found = 0;
			(void)scan_trigger_for_technology(trigger::condition_node(state, limit), technology_search_state{&t, &found});
			if(found)
				items.push_back(i);
		}
	}
	update_rows(state);
}

namespace {
// The start button starts the research of the selected technology while the player may.
bool can_start_research(sys::state& state, element& self) {
	// Asks from the button's parent, the panel, so the answer is the window's selection. Without a
	// selection this is false and the button is disabled.
	return can_start(state, state.local_player_nation, technology_of(state, self.parent));
}
// Posts a command for the same nation and technology that can_start_research tests, so the button
// acts on what it was enabled for.
void start_research(sys::state& state, element& self) {
	command::post::start_research(state, state.local_player_nation, technology_of(state, self.parent));
}
// What research needs, each condition marked met or not: a disabled button says why.
void start_research_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const n = state.local_player_nation;
	auto const t = technology_of(state, self.parent);
	// Without a selection the other conditions have no technology to speak of, so this one unmet
	// line stands alone.
	if(!n || !valid_technology(state, t)) {
		text::add_condition_line(state, contents, "tech_start_chosen", false);
		return;
	}
	auto const& c = state.container;
	// These lines spell out conditions that the command tests by itself. If its rules change, the
	// list has to change with them, or the tooltip will no longer explain why the button is
	// disabled.
	text::add_condition_line(state, contents, "tech_start_not_known", !knows(state, n, t));
	text::add_condition_line(state, contents, "tech_start_not_current", c.nation.current_research[n] != t);
	text::add_condition_line(state, contents, "tech_start_civilised", c.nation.is_civilized.get(n));
	int32_t const year = int32_t(c.technology.year[t]);
	text::add_condition_line_with_variable(state, contents, "tech_start_year",
			int32_t(state.current_date.to_ymd(state.start_date).year) >= year, text::variable::year, int64_t(year));
	// Index 0 has no predecessor, and the test keeps an index of -1 from being formed.
	if(t.index() > 0) {
		auto const previous = dcon::technology_id::from_index(t.index() - 1);
		// Within a folder each technology follows the one just before it by index. If 6 and 7
		// share a folder, 7 names 6 as required; if 6 ends another folder, 7 is the first of its
		// own and gets no such line.
		if(c.technology.folder_index[previous] == c.technology.folder_index[t])
			text::add_condition_line_with_variable(state, contents, "tech_start_previous", knows(state, n, previous),
					text::variable::tech, c.technology.name[previous]);
	}
}

// The start button takes its three functions from the table: what it does, when it is enabled and
// what its tooltip says. "inventions" is also a name in the window's table, which is fine because
// names need to be unique only within one table.
constexpr child_row<selected_technology_window> panel_children[] = {
	{"picture", &child_of<selected_technology_window, technology_picture>},
	{"title", &child_of<selected_technology_window, technology_name_label>},
	{"effect", &child_of<selected_technology_window, technology_effect_text>},
	{"diff_icon", &child_of<selected_technology_window, image>},
	{"diff", &child_of<selected_technology_window, technology_cost_text>},
	{"year", &child_of<selected_technology_window, technology_year_text>},
	{"start", &action_child<selected_technology_window, start_research, can_start_research, start_research_tooltip>},
	{"inventions", &child_of<selected_technology_window, technology_possible_inventions>},
};
static_assert(child_names_unique(panel_children));
} // namespace

owned_element selected_technology_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<selected_technology_window>(panel_children, *this, state, name, id);
}

// ---- the invention list ----

float invention_chance(sys::state const& state, dcon::nation_id n, dcon::invention_id i) {
	if(!n || !valid_invention(state, i))
		return 0.0f;
	auto const chance = state.container.invention.chance[i];
	// An invention without a chance modifier gives 0. The value is in percent, which is why the
	// text divides it by 100 before formatting. The nation stands as both primary and this.
	return chance ? trigger::evaluate_additive_modifier(state, chance, n.index(), n.index(), -1) : 0.0f;
}

// Within reach means not yet discovered and with its condition met now. An invention without a
// condition is always within reach until it is made. A null nation reaches nothing, so the list is
// then empty.
bool invention_within_reach(sys::state const& state, dcon::nation_id n, dcon::invention_id i) {
	if(!n || !valid_invention(state, i) || discovered(state, n, i))
		return false;
	auto const limit = state.container.invention.limit[i];
	return !limit || trigger::evaluate(state, limit, n.index(), n.index(), -1);
}

void sort_inventions(sys::state const& state, dcon::nation_id n, std::vector<dcon::invention_id>& items, invention_order order) {
	auto const& c = state.container;
	if(order == invention_order::by_name) {
		// Names compared as bytes: upper case before lower case, a prefix before what it starts.
		std::vector<std::pair<std::string, dcon::invention_id>> keyed;
		// The names are built once for each item. Building them inside the comparison would repeat
		// the lookup many times over during the sort.
		keyed.reserve(items.size());
		for(auto i : items)
			keyed.emplace_back(text::key_to_plain_string(state, c.invention.name[i]), i);
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(int const r = a.first.compare(b.first); r != 0)
				return r < 0;
			// std::sort does not keep equal items in their former order. Falling back to the index
			// gives every pair a fixed order, so rows with equal names do not change places from
			// one update to the next.
			return a.second.index() < b.second.index();
		});
		// The keys were made one for each item, so both vectors have the same length and every
		// slot is written.
		for(size_t k = 0; k < items.size(); ++k)
			items[k] = keyed[k].second;
	} else if(order == invention_order::by_type) {
		std::sort(items.begin(), items.end(), [&](dcon::invention_id a, dcon::invention_id b) {
			auto const ta = c.invention.technology_type[a];
			auto const tb = c.invention.technology_type[b];
			// Inventions of one type stay together in index order.
			return ta != tb ? ta < tb : a.index() < b.index();
		});
	} else if(order == invention_order::by_chance) {
		// The chance is evaluated once for each item, since it runs the modifier's conditions, and
		// the sort then compares plain numbers.
		std::vector<std::pair<float, dcon::invention_id>> keyed;
		keyed.reserve(items.size());
		for(auto i : items)
			keyed.emplace_back(invention_chance(state, n, i), i);
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			// A NaN compared with < is neither before nor after anything, which breaks the
			// ordering std::sort relies on. This comparison gives NaN a fixed place at the end.
			if(auto const o = nan_last_compare(a.first, b.first, true))
				return o < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t k = 0; k < items.size(); ++k)
			items[k] = keyed[k].second;
	}
}

void invention_category_icon::on_update(sys::state& state) {
	auto const i = invention_of(state, parent);
	// The type's number is used as the frame, as with the folder tabs. An invalid invention falls
	// back to frame 0.
	frame = valid_invention(state, i) ? int32_t(state.container.invention.technology_type[i]) : 0;
}
tooltip_behavior invention_category_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void invention_category_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const i = invention_of(state, parent);
	if(!valid_invention(state, i))
		return;
	add_plain_box(state, contents,
		category_name(state, culture::tech_category(state.container.invention.technology_type[i])), text::text_colour::white);
}

void invention_chance_text::on_update(sys::state& state) {
	auto const i = invention_of(state, parent);
	if(!valid_invention(state, i)) {
		set_text(state, std::string_view());
		return;
	}
	// The formatter takes a fraction: a chance of 5 is passed as 0.05 and shown without decimals.
	set_text(state, text::format_percentage(invention_chance(state, state.local_player_nation, i) / 100.0f, 0));
}
tooltip_behavior invention_chance_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void invention_chance_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The heading is written before the checks, so the tooltip has this line even when there is no
	// invention or no player.
	text::add_key_name_line(state, contents, "bramo_invention_chance", 0);
	auto const i = invention_of(state, parent);
	auto const n = state.local_player_nation;
	if(!valid_invention(state, i) || !n)
		return;
	// Evaluated as the monthly discovery draws it: the player as primary and this, no from.
	additive_value_modifier_description(state, contents, state.container.invention.chance[i], n.index(), n.index(), -1);
}

namespace {
constexpr child_row<invention_row> invention_children[] = {
	{"folder_icon", &child_of<invention_row, invention_category_icon>},
	{"invention_name", &child_of<invention_row, invention_name_text>},
	{"invention_percent", &child_of<invention_row, invention_chance_text>},
};
static_assert(child_names_unique(invention_children));
} // namespace

owned_element invention_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<invention_row>(invention_children, *this, state, name, id);
}

// Rebuilds the list from nothing on each update, testing the condition of every undiscovered
// invention. One that was just made, or whose condition no longer holds, drops out this way.
void invention_list::on_update(sys::state& state) {
	items.clear();
	auto const n = state.local_player_nation;
	for(auto i : state.container.invention_range()) {
		if(invention_within_reach(state, n, i))
			items.push_back(i);
	}
	// The order is asked from the technology window, which keeps it. Sorting has to come before
	// update_rows, so that the rows are refreshed from the finished list.
	sort_inventions(state, n, items, query_up<technology_sort_order>(state, parent).value);
	update_rows(state);
}

} // namespace ui
