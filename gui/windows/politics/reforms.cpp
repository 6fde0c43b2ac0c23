// The politics window's reforms: the issue and reform windows with their options, the civilised and
// uncivilised panes, and westernisation.
#include "gui/windows/politics/reforms.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "gui/windows/politics/reform_tooltips.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

// The issue side of the interface that the law templates below are written against. They reach the
// game's data on a law through reform_kind, so one set of rows, lists and windows serves both
// kinds of law.
template<>
struct reform_kind<dcon::issue_id, dcon::issue_option_id> {
	static auto const& options(sys::state const& state, dcon::issue_id g) {
		return state.container.issue.options[g];
	}
	static dcon::text_key group_name(sys::state const& state, dcon::issue_id g) {
		return state.container.issue.name[g];
	}
	static dcon::text_key option_name(sys::state const& state, dcon::issue_option_id o) {
		return state.container.issue_option.name[o];
	}
	static dcon::issue_id parent(sys::state const& state, dcon::issue_option_id o) {
		return state.container.issue_option.parent_issue[o];
	}
	// Each nation holds one option per issue, so comparing an option with this value tells whether
	// it is the law.
	static dcon::issue_option_id in_force(sys::state const& state, dcon::nation_id n, dcon::issue_id g) {
		return state.container.nation.issues.get(n, g);
	}
	// The same check that governs the command decides what the interface offers, so the button and
	// the command cannot drift apart.
	static bool can_enact(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
		return command::can_enact_issue(state, n, command::issue_option_data{o});
	}
	static void post(sys::state& state, dcon::nation_id n, dcon::issue_option_id o) {
		command::post::enact_issue(state, n, o);
	}
};
// The reform side. It must offer the same member names with matching parameters as the issue side,
// because the templates call them without knowing which kind they have.
template<>
struct reform_kind<dcon::reform_id, dcon::reform_option_id> {
	static auto const& options(sys::state const& state, dcon::reform_id g) {
		return state.container.reform.options[g];
	}
	static dcon::text_key group_name(sys::state const& state, dcon::reform_id g) {
		return state.container.reform.name[g];
	}
	static dcon::text_key option_name(sys::state const& state, dcon::reform_option_id o) {
		return state.container.reform_option.name[o];
	}
	static dcon::reform_id parent(sys::state const& state, dcon::reform_option_id o) {
		return state.container.reform_option.parent_reform[o];
	}
	static dcon::reform_option_id in_force(sys::state const& state, dcon::nation_id n, dcon::reform_id g) {
		return state.container.nation.reforms.get(n, g);
	}
	static bool can_enact(sys::state const& state, dcon::nation_id n, dcon::reform_option_id o) {
		return command::can_enact_reform(state, n, command::reform_option_data{o});
	}
	static void post(sys::state& state, dcon::nation_id n, dcon::reform_option_id o) {
		command::post::enact_reform(state, n, o);
	}
};

namespace {
// The option is the nation's law now.
template<typename Group, typename Option>
bool option_in_force(sys::state const& state, dcon::nation_id n, Option o) {
	using k = reform_kind<Group, Option>;
	// An empty option has no parent to look up, so it yields an empty group, and the test below
	// ends before the nation's laws are read.
	auto const g = o ? k::parent(state, o) : Group{};
	return g && valid_nation(state, n) && k::in_force(state, n, g) == o;
}
// The validator decides, the console's switch included.
template<typename Group, typename Option>
bool option_enactable(sys::state const& state, dcon::nation_id n, Option o) {
	// The cheap tests stand first because the validator should be asked only about a real option
	// and a valid nation.
	return o && valid_nation(state, n) && reform_kind<Group, Option>::can_enact(state, n, o);
}
} // namespace

// Writes the option's name, marked with the prefix ?W when the option is neither in force nor open
// to enactment. Both the current law and a law the nation could pass now are therefore written
// plainly.
template<typename Group, typename Option>
void law_option_text<Group, Option>::on_update(sys::state& state) {
	auto const o = query_up<Option>(state, this->parent);
	// A row without an option clears its text, since a name from an earlier option would otherwise
	// remain.
	if(!o) {
		this->set_text(state, std::string_view());
		return;
	}
	auto const n = state.local_player_nation;
	// Group has to be named in these calls, because it cannot be deduced from the option's type.
	bool const plain = option_in_force<Group>(state, n, o) || option_enactable<Group>(state, n, o);
	this->set_text(state, (plain ? std::string() : std::string("?W")) +
		text::key_to_plain_string(state, reform_kind<Group, Option>::option_name(state, o)));
}

namespace {

// Enacts the row's option; off unless the validator allows it.
template<typename Group, typename Option>
bool can_enact_law_option(sys::state& state, element& self) {
	// The button sits inside a row, so its option is found by asking upward from its parent and is
	// not stored in the button.
	return option_enactable<Group>(state, state.local_player_nation, query_up<Option>(state, self.parent));
}
// Looks up the option and tests it again at the moment of the press, so an option that has stopped
// being allowed since the button was last refreshed is not posted. The law itself is changed by
// the command, not here.
template<typename Group, typename Option>
void enact_law_option(sys::state& state, element& self) {
	auto const o = query_up<Option>(state, self.parent);
	auto const n = state.local_player_nation;
	if(option_enactable<Group>(state, n, o))
		reform_kind<Group, Option>::post(state, n, o);
}
// Writes the option's full description first and then, when the button is off, a failed condition
// that says why.
template<typename Group, typename Option>
void law_option_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const o = query_up<Option>(state, self.parent);
	// The two functions take different id types, so the choice is made at compile time: with a
	// plain if, both calls would have to compile for both kinds of option.
	if constexpr(std::is_same_v<Option, dcon::issue_option_id>)
		issue_option_description(state, contents, o);
	else
		reform_option_description(state, contents, o);
	// Off: the law in force is not enacted again, and another waits for the rules of its kind of law.
	auto const n = state.local_player_nation;
	// The law in force is tested first to pick the more exact reason. An empty option gets neither
	// line.
	if(o && !option_enactable<Group>(state, n, o)) {
		if(option_in_force<Group>(state, n, o))
			text::add_condition_line(state, contents, "bramo_law_not_in_force", false);
		else
			text::add_condition_line(state, contents, "bramo_law_change_allowed", false);
	}
}

// The mark of the option in force, kept so that on_update can show it on that row only.
template<typename Group, typename Option>
owned_element law_selected_mark(law_option_row<Group, Option>& row, sys::state& state, element_definition_id id) {
	auto made = make_element<image>(state, id);
	// The row only refers to the image, which belongs to the element tree once returned. Without a
	// "selected" child in the definition the pointer is not set here, which is why on_update tests
	// it.
	row.selected = made.get();
	return made;
}

} // namespace

template<typename Group, typename Option>
owned_element law_option_row<Group, Option>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using row = law_option_row<Group, Option>;
	// The table is built once for each pair of group and option types. The button's row joins the
	// press, the test for being on and the tooltip, which all find the option through the row.
	static constexpr child_row<row> children[] = {
		{"reform_name", &child_of<row, law_option_text<Group, Option>>},
		{"reform_option", &action_child<row, enact_law_option<Group, Option>, can_enact_law_option<Group, Option>,
				law_option_tooltip<Group, Option>>},
		{"selected", &law_selected_mark<Group, Option>},
	};
	static_assert(child_names_unique(children));
	return make_child_from<row>(children, *this, state, name, id);
}
// Runs for each row by itself. At most one option per law is in force, so at most one row of a
// list shows the mark, and it moves to another row after a change of law.
template<typename Group, typename Option>
void law_option_row<Group, Option>::on_update(sys::state& state) {
	if(selected)
		selected->set_visible(state, option_in_force<Group>(state, state.local_player_nation, this->content));
}

// The list is filled by a broadcast that carries the law, not by a query. Payloads of another type
// are left unseen and the rows stay as they are.
template<typename Group, typename Option>
message_result law_option_listbox<Group, Option>::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* g = payload.get<Group>();
	if(!g)
		return message_result::unseen;
	// Emptied first, so a second broadcast replaces the options instead of adding them again. An
	// empty law stops there and leaves an empty list.
	this->items.clear();
	if(*g) {
		// The option array can hold empty places, for a law with fewer options than it has room
		// for; these get no row.
		for(auto o : reform_kind<Group, Option>::options(state, *g))
			if(o)
				this->items.push_back(o);
	}
	// Has to follow the filling, because the rows take their content from items.
	this->update_rows(state);
	return message_result::consumed;
}

// Moves the name up by 7 before the base class sets up its text. The sum is made in 32 bits and
// held at the lowest 16-bit value: a position of 20 becomes 13, and -32765 becomes -32768 instead
// of wrapping to a large positive number.
template<typename Group, typename Option>
void law_name_text<Group, Option>::on_create(sys::state& state) {
	this->base_data.position_y = int16_t(std::max(int32_t(this->base_data.position_y) - 7, int32_t(INT16_MIN)));
	multiline_text::on_create(state);
}
// Lays the name out by hand to control the line spacing, the alignment and the links, then writes
// it into text_layout.
template<typename Group, typename Option>
void law_name_text<Group, Option>::on_update(sys::state& state) {
	auto const g = query_up<Group>(state, this->parent);
	// The writer below fills this same layout, so the former chunks and line count are dropped
	// first; otherwise a further update would start from the old text.
	this->text_layout.chunks.clear();
	this->text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, this->base_data, this->black_text);
	p.suppress_links = 1;
	// A negative leading draws the lines closer together, for names that wrap.
	p.leading = -4;
	if(state.ui_data.rtl)
		p.alignment = text::alignment::right;
	// The box is opened and closed even without a law, which leaves an empty text.
	text::stacked_layout writer(state, this->text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	if(g)
		text::add_key_text_to_box(state, writer, box, reform_kind<Group, Option>::group_name(state, g));
	writer.close_box(box);
}

// Of the names in the definition only reform_name gets a special element here; for others null is
// returned. The list of options is not among them and is added in on_create.
template<typename Group, typename Option>
owned_element law_window<Group, Option>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "reform_name")
		return make_element<law_name_text<Group, Option>>(state, id);
	return nullptr;
}
template<typename Group, typename Option>
void law_window<Group, Option>::on_create(sys::state& state) {
	window::on_create(state);
	// The options' list has no definition of its own: 130 by 100 at the window's corner.
	auto made = std::make_unique<law_option_listbox<Group, Option>>();
	made->base_data = element_definition{};
	made->base_data.size_x = 130;
	made->base_data.size_y = 100;
	// The parent is set before on_create so that a query sent upward during creation can reach
	// this window.
	made->parent = this;
	made->on_create(state);
	// Taken before the move, since made is null afterwards. The children own the list, and this
	// pointer is valid for as long as it stays among them.
	list = made.get();
	add_child_to_front(std::move(made));
}
// Lets the children learn which law the window is for: law_name_text asks for a Group and gets
// this answer. Until the broadcast has arrived the answer is the member's initial value.
template<typename Group, typename Option>
message_result law_window<Group, Option>::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, group))
		return message_result::consumed;
	return message_result::unseen;
}
// Stores the law for later questions. The list takes its options from the same kind of payload in
// its own on_broadcast, so name and options come from one source.
template<typename Group, typename Option>
message_result law_window<Group, Option>::on_broadcast(sys::state&, typed_payload& payload) {
	if(auto const* g = payload.get<Group>()) {
		group = *g;
		return message_result::consumed;
	}
	return message_result::unseen;
}

// The member functions are defined in this source file, so the two kinds in use are instantiated
// here for other files to link against. These lines must stay below the definitions: a member
// defined further down would not be covered.
template class law_window<dcon::issue_id, dcon::issue_option_id>;
template class law_window<dcon::reform_id, dcon::reform_option_id>;

namespace {
// Finds the id whose name has the given key, or an empty id when the text is no known key. The
// loop does not stop at a match, so the last one wins: if ids 3 and 7 share a name, the result is
// 7.
template<typename Id, typename Names>
Id last_named(sys::state const& state, std::string_view name, int32_t count, Names&& name_of) {
	auto const key = state.find_key(name);
	if(!key)
		return Id{};
	Id found{};
	for(int32_t i = 0; i < count; ++i)
		if(name_of(Id::from_index(i)) == key)
			found = Id::from_index(i);
	return found;
}
// Builds the window and then tells it its law. The order matters, because the list that receives
// the law is itself made in the window's on_create.
template<typename Window, typename Group>
owned_element make_law_window(sys::state& state, element_definition_id id, Group g) {
	auto made = make_element<Window>(state, id);
	if(made) {
		typed_payload payload(g);
		(void)made->dispatch_broadcast(state, payload);
	}
	return made;
}
} // namespace

// Used with the names of interface elements: a child named like an issue becomes that issue's
// window.
dcon::issue_id issue_named(sys::state const& state, std::string_view name) {
	return last_named<dcon::issue_id>(state, name, int32_t(state.container.issue_size()),
		[&](dcon::issue_id i) { return state.container.issue.name[i]; });
}
dcon::reform_id reform_named(sys::state const& state, std::string_view name) {
	return last_named<dcon::reform_id>(state, name, int32_t(state.container.reform_size()),
		[&](dcon::reform_id r) { return state.container.reform.name[r]; });
}

// The pane's definition decides which issues appear and where, since a window is made for a child
// only if its name is an issue's. Other names give null.
owned_element reforms_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto const g = issue_named(state, name))
		return make_law_window<issue_window>(state, id, g);
	return nullptr;
}

namespace {

// The westernise button: on once an uncivilised nation's progress is whole.
bool can_westernize(sys::state& state, element& self) {
	// The nation comes from the parent chain and is tested before its data is read. Progress
	// counts as a share of one, so 0.99 keeps the button off and 1.0 turns it on.
	auto const n = nation_of(state, self.parent);
	return valid_nation(state, n) && !state.container.nation.is_civilized.get(n) &&
		nations::national_modifier(state, n, sys::national_mod_offsets::civilization_progress_modifier) >= 1.0f;
}
void westernize(sys::state& state, element& self) {
	command::post::civilize_nation(state, nation_of(state, self.parent));
}
// Lists both conditions whether or not they hold, each with its own result, so the player sees
// which is lacking. The tests mirror can_westernize and have to change together with it. For an
// invalid nation both lines show as failed.
void westernize_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const n = nation_of(state, self.parent);
	bool const valid = valid_nation(state, n);
	text::add_condition_line(state, contents, "westernize_needs_uncivilised", valid && !state.container.nation.is_civilized.get(n));
	text::add_condition_line(state, contents, "westernize_needs_progress",
			valid && nations::national_modifier(state, n, sys::national_mod_offsets::civilization_progress_modifier) >= 1.0f);
}
// Lowers the icon's frame by one and stops at 0: frame 3 becomes 2, and frame 0 stays 0. The
// unnamed window parameter is there to fit the form of a maker in the child table.
owned_element frame_less_one(unciv_reforms_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<image>(state, id);
	if(made)
		made->frame = std::max(made->frame - 1, 0);
	return made;
}
// Covers only the fixed parts of the pane. The windows of the single reforms are found by name in
// make_child and need no row.
constexpr child_row<unciv_reforms_window> unciv_children[] = {
	{"civ_progress", &child_of<unciv_reforms_window, civilization_progress_bar>},
	{"westernize_button", &action_child<unciv_reforms_window, westernize, can_westernize, westernize_tooltip>},
	{"research_points_val", &child_of<unciv_reforms_window, nation_research_points_text>},
	{"mil_plusminus_icon", &child_of<unciv_reforms_window, military_reform_icon>},
	{"eco_plusminus_icon", &child_of<unciv_reforms_window, economic_reform_icon>},
	{"eco_main_icon", &frame_less_one},
	{"mil_main_icon", &frame_less_one},
};
static_assert(child_names_unique(unciv_children));
} // namespace

owned_element unciv_reforms_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// A reform's name comes before the names of the pane's own parts.
	if(auto const g = reform_named(state, name))
		return make_law_window<reform_window>(state, id, g);
	// Reached for names that are no reform's, including text that is no known key at all. A part
	// whose name equals a reform's key would become that reform's window and its row would go
	// unused.
	return make_child_from<unciv_reforms_window>(unciv_children, *this, state, name, id);
}

} // namespace ui
