// The national focus window: every focus by category for the state its host answers, and the
// overwrite window that moves a focus when the nation is at its limit.
#include <algorithm>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/focus_refusal.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/elements/flags_box.inl"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Categories are numbered from 1 up to and including this count. national_focus_window::on_create
// tries each of them, so a focus whose type lies outside that range gets no row. Its loop counts
// in a uint8_t, so the count has to stay below 255.
constexpr uint8_t focus_category_count = 24;

int32_t frame_of_sprite(uint8_t number) noexcept {
	// Sprite numbers count from 1 and frames from 0: icon 3 shows frame 2. An icon of 0 would give
	// -1 and is held at frame 0.
	return std::max(int32_t(number) - 1, 0);
}

bool valid_focus(sys::state const& state, dcon::national_focus_id f) noexcept {
	return f && uint32_t(f.index()) < state.container.national_focus_size();
}

// The state the window's host answers for an element of the window.
dcon::state_instance_id host_state(sys::state& state, element& self) {
	// Starts at the parent, so the element itself is not asked. The window may have been opened
	// without a state, so callers test the result for null.
	return query_up<dcon::state_instance_id>(state, self.parent);
}

void close_focus_window_from(sys::state& state, element* from) {
	if(from)
		(void)send_up(from, state, close_national_focus_window{});
}

// The state's name as a link, then the focus's name, then its promotion type's share: one box.
void add_state_and_focus_lines(sys::state& state, text::layout_base& writer, dcon::state_instance_id s,
		dcon::national_focus_id f, text::text_colour share_colour) {
	auto box = text::open_layout_box(writer, 0);
	text::add_substitution_to_box(state, writer, box, text::substitution(s), text::text_colour::white);
	text::add_line_break_to_box(state, writer, box);
	if(valid_focus(state, f)) {
		text::add_key_text_to_box(state, writer, box, state.container.national_focus.name[f]);
		text::add_line_break_to_box(state, writer, box);
		if(state.container.national_focus.promotion_type[f])
			text::add_string_to_box(state, writer, box, text::format_percentage(focus_promotion_share(state, s, f), 2),
				share_colour);
	}
	writer.close_box(box);
}

// The check that refuses a focus, as an unmet condition line; nothing when none does.
void add_focus_refusal_line(sys::state& state, text::multi_column_layout& contents, nations::focus_refusal why) {
	using nations::focus_refusal;
	std::string_view key;
	// There is no default case, so a new refusal needs its own line here; otherwise the condition
	// line below is written without a key.
	switch(why) {
	case focus_refusal::none: return;
	case focus_refusal::not_owner: key = "bramo_focus_not_owner"; break;
	case focus_refusal::culture_accepted: key = "bramo_focus_culture_accepted"; break;
	case focus_refusal::not_releasable: key = "bramo_focus_not_releasable"; break;
	case focus_refusal::ranked_power: key = "bramo_focus_ranked_power"; break;
	case focus_refusal::flashpoint_taken: key = "bramo_focus_flashpoint_taken"; break;
	case focus_refusal::no_core_held: key = "bramo_focus_no_core_held"; break;
	case focus_refusal::flashpoint_at_home: key = "bramo_focus_flashpoint_at_home"; break;
	case focus_refusal::ideology_disabled: key = "bramo_focus_ideology_disabled"; break;
	case focus_refusal::ideology_civilized_only: key = "bramo_focus_ideology_civilized_only"; break;
	case focus_refusal::limit_unmet: key = "bramo_focus_limit_unmet"; break;
	}
	text::add_condition_line(state, contents, key, false);
}

} // namespace

float focus_promotion_share(sys::state const& state, dcon::state_instance_id s, dcon::national_focus_id f) noexcept {
	auto const& c = state.container;
	if(!s || !valid_focus(state, f))
		return 0.0f;
	auto const t = c.national_focus.promotion_type[f];
	auto const& d = c.state_instance.demographics;
	if(!t || d.key_count() == 0)
		return 0.0f;
	float const total = d.get(s, demographics::key(demographics::total));
	// An empty state has no share rather than a division by zero.
	if(!(total > 0.0f))
		return 0.0f;
	// A fraction, not a percentage: 2,500 pops of the type in a state of 50,000 give 0.05, which
	// callers compare with a limit or format themselves.
	return d.get(s, demographics::to_key(state, t)) / total;
}

dcon::national_focus_id overwrite_entry_focus(sys::state const& state, dcon::state_instance_id s) noexcept {
	auto const& c = state.container;
	// Matches how nf_overwrite_listbox fills its list: a state of the player's own is there for
	// its owner's focus, and one the player does not own can only be there for the flashpoint
	// focus.
	if(c.state_ownership.nation[s] == state.local_player_nation)
		return c.state_instance.owner_focus[s];
	return state.national_definitions.flashpoint_focus;
}

// ---- the focus buttons ----

void national_focus_button::on_update(sys::state& state) {
	auto const f = query_up<dcon::national_focus_id>(state, parent);
	auto const s = host_state(state, *this);
	// This asks the game rules, while button_action asks the command. A focus that passes here and
	// fails there leaves the button enabled, and that click leads to the overwrite window.
	disabled = !valid_focus(state, f) || !s || !nations::can_set_national_focus(state, state.local_player_nation, s, f);
	frame = valid_focus(state, f) ? frame_of_sprite(state.container.national_focus.icon[f]) : 0;
}

void national_focus_button::button_action(sys::state& state) {
	auto const f = query_up<dcon::national_focus_id>(state, parent);
	auto const s = host_state(state, *this);
	auto const n = state.local_player_nation;
	if(!valid_focus(state, f) || !s)
		return;
	if(command::can_set_national_focus(state, n, command::national_focus_data{s, f})) {
		command::post::set_national_focus(state, n, s, f);
		close_focus_window_from(state, parent);
		return;
	}
	// At the limit: the overwrite window, its lower edge on the button's upper edge.
	auto* root = state.ui_data.root.get();
	if(!root)
		return;
	auto* made = make_window(state, window_id::nf_overwrite, *root, true);
	auto* overwrite = dynamic_cast<nf_overwrite_window*>(made);
	if(!overwrite)
		return;
	auto const at = absolute_position_unmirrored(*this);
	overwrite->base_data.position_x = at.x;
	// Worked out in int32_t and clamped before it is narrowed, since the difference may not fit an
	// int16_t. A button at y 400 and a window 250 high give 150.
	overwrite->base_data.position_y = int16_t(std::clamp(int32_t(at.y) - overwrite->base_data.size_y, int32_t(INT16_MIN),
		int32_t(INT16_MAX)));
	// Has to be set before dispatch_update: the header queries the request during the update, and
	// the entries read it when they are clicked.
	overwrite->request = nf_overwrite_request{s, f};
	overwrite->set_visible(state, true);
	overwrite->dispatch_update(state);
	// Brought forward last, so that no other child of the root covers the window just opened.
	root->move_child_to_front(overwrite);
}

tooltip_behavior national_focus_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void national_focus_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = query_up<dcon::national_focus_id>(state, parent);
	auto const s = host_state(state, *this);
	if(!valid_focus(state, f) || !s) {
		// A place without a focus, or a window opened without a state: nothing to put where.
		text::add_condition_line(state, contents, valid_focus(state, f) ? "bramo_focus_state_chosen" : "bramo_focus_in_place", false);
		return;
	}
	auto const& c = state.container;
	auto colour = text::text_colour::white;
	// Only two pop types are tested; the share of the others stays white. A clergy share exactly
	// at the limit is still white, while an efficiency of exactly 1 already turns the bureaucrats'
	// share red.
	if(auto const t = c.national_focus.promotion_type[f]) {
		if(t == state.culture_definitions.clergy && focus_promotion_share(state, s, f) > state.defines.max_clergy_for_literacy)
			colour = text::text_colour::red;
		else if(t == state.culture_definitions.bureaucrats && provinces::state_admin_efficiency(state, s) >= 1.0f)
			colour = text::text_colour::red;
	}
	add_state_and_focus_lines(state, contents, s, f, colour);
	if(auto const m = c.national_focus.modifier[f])
		modifier_description(state, contents, m, 15);
	if(auto const limit = c.national_focus.limit[f]) {
		trigger_description(state, contents, limit, c.state_instance.capital[s].index(),
			state.local_player_nation.index(), -1);
	}
	// The lines above give the script's own limit; this adds the game rules' reason, which may
	// have nothing to do with that limit, such as a state the nation does not own.
	add_focus_refusal_line(state, contents, nations::national_focus_refusal(state, state.local_player_nation, s, f));
}

namespace {

// Takes the focus off the host's state and closes the window.
void cancel_national_focus(sys::state& state, element& self) {
	auto const s = host_state(state, self);
	// A null focus id stands for taking the focus off. Without a state nothing is posted, but the
	// window still closes.
	if(s)
		command::post::set_national_focus(state, state.local_player_nation, s, dcon::national_focus_id{});
	close_focus_window_from(state, self.parent);
}

constexpr child_row<national_focus_item> item_children[] = {
	{"focus_icon", &child_of<national_focus_item, national_focus_button>},
};
static_assert(child_names_unique(item_children));
// kept_child also leaves a pointer to the child in name and icons, through which on_broadcast
// fills them. Both are tested there, as a definition may lack either child.
constexpr child_row<national_focus_category_window> category_children[] = {
	{"name", &kept_child<national_focus_category_window, simple_text, &national_focus_category_window::name>},
	{"focus_icons",
		&kept_child<national_focus_category_window, national_focus_icon_box, &national_focus_category_window::icons>},
};
static_assert(child_names_unique(category_children));
constexpr child_row<national_focus_window> focus_children[] = {
	{"close_button", &child_of<national_focus_window, generic_close_button>},
	{"background", &child_of<national_focus_window, draggable_target>},
	{"cancel_button", &action_child<national_focus_window, cancel_national_focus>},
};
static_assert(child_names_unique(focus_children));

} // namespace

owned_element national_focus_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<national_focus_item>(item_children, *this, state, name, id);
}
message_result national_focus_item::on_message(sys::state&, typed_payload& payload) {
	// Answers the button's question for a focus. Its question for a state is not answered here and
	// is left to an element further up.
	if(answer(payload, dcon::national_focus_id(focus)))
		return message_result::consumed;
	return message_result::unseen;
}

void national_focus_icon_box::update_subelement(sys::state& state, national_focus_item& sub, dcon::national_focus_id const& item) {
	// The button inside the item reads the focus back through a query, so it must be in place
	// before the update.
	sub.focus = item;
	sub.dispatch_update(state);
}

owned_element national_focus_category_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<national_focus_category_window>(category_children, *this, state, name, id);
}
message_result national_focus_category_window::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* category = payload.get<national_focus_category>();
	if(!category)
		return message_result::unseen;
	if(name)
		name->set_text(state, text::get_focus_category_name(state, category->category));
	if(icons) {
		// Rebuilt from nothing, so a second broadcast does not list a focus twice. The foci keep
		// the order of their ids.
		icons->contents.clear();
		auto const& c = state.container;
		for(uint32_t i = 0; i < c.national_focus_size(); ++i) {
			auto const f = dcon::national_focus_id::from_index(i);
			if(c.national_focus.type[f] == category->category)
				icons->contents.push_back(f);
		}
		icons->update_subelements(state);
	}
	return message_result::consumed;
}

owned_element national_focus_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<national_focus_window>(focus_children, *this, state, name, id);
}

void national_focus_window::on_create(sys::state& state) {
	window::on_create(state);
	auto const* start = definition_of(state, definition_or_report(state, "focuscategory_start"));
	auto const* step = definition_of(state, definition_or_report(state, "focuscategory_step"));
	auto const row_id = definition_or_report(state, "focus_category");
	// The start and step definitions only give positions and have fallbacks, but without the row's
	// definition no category can be built; the window then stays without rows.
	if(!row_id)
		return;
	int32_t const x = start ? start->position_x : 0;
	int32_t y = start ? start->position_y : 0;
	auto const& c = state.container;
	for(uint8_t category = 1; category <= focus_category_count; ++category) {
		bool any = false;
		for(uint32_t i = 0; i < c.national_focus_size() && !any; ++i)
			any = c.national_focus.type[dcon::national_focus_id::from_index(i)] == category;
		// A category without a focus is skipped before y moves on, so it leaves no gap: with a
		// start of 60 and a step of 90, categories 1 and 3 sit at 60 and 150 when 2 is empty.
		if(!any)
			continue;
		auto row = make_element<national_focus_category_window>(state, row_id);
		if(!row)
			break;
		// Without a step definition the rows stack by their own height.
		int32_t const dy = step ? step->position_y : row->base_data.size_y;
		row->base_data.position_x = int16_t(x);
		row->base_data.position_y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		y += dy;
		// The parent is set by hand before the broadcast. Filling the row updates its buttons,
		// which query upwards for the host's state; the row joins the child list only afterwards,
		// and without a parent the query would end at the row.
		row->parent = this;
		typed_payload fill(national_focus_category{category});
		(void)row->dispatch_broadcast(state, fill);
		// rows keeps plain pointers while the child list owns the elements. The pointer has to be
		// taken before the move, which empties row.
		rows.push_back(row.get());
		add_child_to_front(std::move(row));
	}
}

void national_focus_window::on_hide(sys::state& state) {
	// The overwrite window is a child of the root, not of this window, so hiding this one alone
	// would leave it open.
	if(auto* overwrite = nf_overwrite_window_of(state))
		overwrite->set_visible(state, false);
}

message_result national_focus_window::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<close_national_focus_window>()) {
		set_visible(state, false);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- the overwrite window ----

namespace {

dcon::state_instance_id entry_state(sys::state& state, element& self) {
	return query_up<dcon::state_instance_id>(state, self.parent);
}

class nf_overwrite_icon : public image {
public:
	void on_update(sys::state& state) override {
		auto const f = overwrite_entry_focus(state, entry_state(state, *this));
		frame = valid_focus(state, f) ? frame_of_sprite(state.container.national_focus.icon[f]) : 0;
	}
};

class nf_overwrite_name_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const s = entry_state(state, *this);
		auto const f = overwrite_entry_focus(state, s);
		// An entry may have lost its focus since the list was filled; it then goes blank instead
		// of reading the focus columns with a null id.
		if(!s || !valid_focus(state, f)) {
			set_text(state, "");
			return;
		}
		auto const& c = state.container;
		std::string out;
		if(c.national_focus.promotion_type[f]) {
			// The share is led by a colour code when the promotion rule finds the state over its
			// limit. A full line reads share, focus name, then the state in brackets; a focus
			// without a promotion type starts at its name.
			if(nations::promotion_focus_over_limit(state, s, f))
				out += "?R";
			out += text::format_percentage(focus_promotion_share(state, s, f), 2) + " ";
		}
		out += text::key_to_plain_string(state, c.national_focus.name[f]);
		out += " (" + text::get_dynamic_state_name(state, s) + ")";
		set_text(state, out);
	}
};

// Takes the focus off the entry's state, then sets the requested one: the first frees a place for
// the second when both run.
void overwrite_national_focus(sys::state& state, element& self) {
	auto const s = entry_state(state, self);
	auto const request = query_up<nf_overwrite_request>(state, self.parent);
	auto const n = state.local_player_nation;
	// With either state missing nothing is posted, as taking one focus off without setting the
	// other would merely lose it. The window closes in both cases.
	if(s && request.state) {
		command::post::set_national_focus(state, n, s, dcon::national_focus_id{});
		command::post::set_national_focus(state, n, request.state, request.focus);
	}
	if(self.parent)
		(void)send_up(self.parent, state, close_nf_overwrite_window{});
}

class nf_overwrite_header_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const request = query_up<nf_overwrite_request>(state, parent);
		text::substitution_map map;
		// Until a click has filled the request its focus is null, and the header is then resolved
		// without the focus's name.
		if(valid_focus(state, request.focus))
			map.add(text::variable::nf, state.container.national_focus.name[request.focus]);
		set_text(state, text::resolve_key_name_string(state, "nf_overwrite_header", map));
	}
};

// The action sits on the entry's background, so a click there swaps that entry's focus for the
// requested one.
constexpr child_row<nf_overwrite_entry> entry_children[] = {
	{"nf_icon", &child_of<nf_overwrite_entry, nf_overwrite_icon>},
	{"background", &action_child<nf_overwrite_entry, overwrite_national_focus>},
	{"nf_name", &child_of<nf_overwrite_entry, nf_overwrite_name_text>},
};
static_assert(child_names_unique(entry_children));

constexpr child_row<nf_overwrite_window> overwrite_children[] = {
	{"close_button", &child_of<nf_overwrite_window, generic_close_button>},
	{"nf_listbox", &child_of<nf_overwrite_window, nf_overwrite_listbox>},
	{"header", &child_of<nf_overwrite_window, nf_overwrite_header_text>},
};
static_assert(child_names_unique(overwrite_children));

} // namespace

owned_element nf_overwrite_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<nf_overwrite_entry>(entry_children, *this, state, name, id);
}

void nf_overwrite_listbox::on_update(sys::state& state) {
	items.clear();
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	if(n) {
		for(auto ownership : c.state_ownership_of_nation(n)) {
			auto const s = dcon::state_instance_id(ownership);
			if(c.state_instance.owner_focus[s])
				items.push_back(s);
		}
		// The flashpoint focus may lie on a state of another nation, which the loop over owned
		// states cannot find, so it is added on its own.
		if(auto const flashpoint = c.nation_get_state(n))
			items.push_back(flashpoint);
	}
	update_rows(state);
}

owned_element nf_overwrite_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<nf_overwrite_window>(overwrite_children, *this, state, name, id);
}

message_result nf_overwrite_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, nf_overwrite_request(request)))
		return message_result::consumed;
	if(payload.holds<close_nf_overwrite_window>()) {
		// Hidden rather than destroyed; the old request stays in place until
		// national_focus_button::button_action writes the next one.
		set_visible(state, false);
		return message_result::consumed;
	}
	return message_result::unseen;
}

nf_overwrite_window* nf_overwrite_window_of(sys::state& state) noexcept {
	return dynamic_cast<nf_overwrite_window*>(window_of(state, window_id::nf_overwrite));
}

owned_element make_nf_overwrite_window(sys::state& state, element_definition_id definition) {
	// Placed from the upper left corner, wherever its definition anchors it.
	auto made = std::make_unique<nf_overwrite_window>();
	auto const* d = definition_of(state, definition);
	if(!d)
		return nullptr;
	made->base_data = *d;
	// button_action writes the button's absolute position into this window, which only fits when
	// no orientation bit in the type anchors it elsewhere.
	made->base_data.type = uint8_t(made->base_data.type & ~type_orientation_mask);
	// The size has to be known before the window is placed, as button_action subtracts size_y to
	// rest the lower edge on the button. on_create is then called by hand, since make_unique only
	// constructs the element.
	element::set_size_from_sprite(state, made->base_data);
	made->on_create(state);
	made->set_visible(state, false);
	return made;
}

} // namespace ui
