// The small elements drawn over every land province: the good its resource gathering produces, and
// the province's details (capital, railroad and fort levels, bank, university), each placed at the
// province's centre on screen every frame.
#include <algorithm>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "mapview/projections.hpp"

namespace ui {

namespace {

using economy::province_building_type;

// The province's centre on screen in unscaled interface units; false when the map does not show it.
bool province_on_screen(sys::state const& s, dcon::province_id p, glm::vec2& out) {
	// The checks come first because the map's sizes and the interface scale are divisors below.
	auto const& d = s.world_map;
	if(!p || d.size_x == 0 || d.size_y == 0)
		return false;
	float const scale = ::window::interface_scale(s);
	if(!(scale > 0.0f))
		return false;
	auto const mid = s.container.province.mid_point[p];
	// Scales the centre to the range 0 to 1 and flips the vertical axis: with a map 1000 high, a
	// centre at y 250 becomes 0.75.
	glm::vec2 const map_pos(mid.x / float(d.size_x), 1.0f - mid.y / float(d.size_y));
	glm::vec2 const screen(float(s.window_size.x_size) / scale, float(s.window_size.y_size) / scale);
	return map::map_to_screen(s, map_pos, screen, out);
}

// Clamps before converting, since converting a float outside the range of the integer type is
// undefined; a far-off centre ends at the limit instead.
int16_t to_i16(float v) {
	return int16_t(std::clamp(v, -32768.0f, 32767.0f));
}

uint8_t level_of(sys::state const& s, dcon::province_id p, province_building_type t) {
	auto const& levels = s.container.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(t));
	// An id's value is its index plus one, so the last valid key equals the key count and the test
	// needs <=. A null province or a building without a stored level counts as level 0.
	return p && key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}

class rgo_map_icon : public image {
public:
	dcon::province_id province;
	void on_update(sys::state& s) override {
		auto const k = province ? s.container.province.rgo[province] : dcon::commodity_id{};
		frame = k ? int32_t(s.container.commodity.icon[k]) : 0;
	}
	// Ignores the position passed in and works out its own from the province on each draw. Half
	// the size is taken off to centre the icon: at x 100 a 24 wide icon starts at 88.
	void dispatch_render(sys::state& s, int32_t, int32_t) override {
		glm::vec2 at;
		if(!province_on_screen(s, province, at))
			return;
		base_data.position_x = to_i16(at.x - float(base_data.size_x / 2));
		base_data.position_y = to_i16(at.y - float(base_data.size_y / 2));
		render(s, base_data.position_x, base_data.position_y);
	}
};

template<province_building_type T>
class province_level_dots : public image {
public:
	// Asks upwards for the province, which province_details_window answers in on_message. Level 0
	// gives frame 6, level 6 gives frame 0, and level 8 gives -2, raised to 0.
	void on_update(sys::state& s) override {
		// The strip shows six levels down to none; a higher level shows its fullest frame.
		frame = std::max(6 - int32_t(level_of(s, query_up<dcon::province_id>(s, parent), T)), 0);
	}
};

class province_details_window : public window {
public:
	dcon::province_id province;
	sys::date last_update_date{};
	// Set while drawing and read by dispatch_update, so provinces out of view skip their updates.
	bool on_screen = false;
	element* capital_icon = nullptr;
	element* rail_icon = nullptr;
	element* rail_dots = nullptr;
	element* fort_icon = nullptr;
	element* fort_dots = nullptr;
	element* bank_icon = nullptr;
	element* university_icon = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_details_window;
		static constexpr child_row<w> rows[] = {
			{"capital_icon", &kept_child<w, image, &w::capital_icon>},
			{"rail_icon", &kept_child<w, image, &w::rail_icon>},
			{"rail_dots", &kept_child<w, province_level_dots<province_building_type::railroad>, &w::rail_dots>},
			{"fort_icon", &kept_child<w, image, &w::fort_icon>},
			{"fort_dots", &kept_child<w, province_level_dots<province_building_type::fort>, &w::fort_dots>},
			{"bank_icon", &kept_child<w, image, &w::bank_icon>},
			{"university_icon", &kept_child<w, image, &w::university_icon>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	// Reports no hit for the window and its children, so they do not take the mouse from what lies
	// beneath.
	hit_result hit_test(sys::state&, int32_t, int32_t, mouse_probe) override {
		return {};
	}
	message_result on_message(sys::state&, typed_payload& payload) override {
		if(answer(payload, dcon::province_id(province)))
			return message_result::consumed;
		return message_result::unseen;
	}
	// Runs at most once per interface date, and only in view. A null date means no update has been
	// done yet and lets the first one through.
	void dispatch_update(sys::state& s) override {
		if(!on_screen || (last_update_date && last_update_date == s.ui_date))
			return;
		last_update_date = s.ui_date;
		// Comes before the loop because it decides which children are visible: dots shown for a
		// new railroad then get their frame in the same pass.
		on_update(s);
		for(auto const& child : children)
			if(child->is_visible())
				child->dispatch_update(s);
	}
	void dispatch_render(sys::state& s, int32_t, int32_t) override {
		glm::vec2 at;
		auto const* root = s.ui_data.root.get();
		float const w = root ? float(root->base_data.size_x) : 0.0f;
		float const h = root ? float(root->base_data.size_y) : 0.0f;
		// The margin of 32 keeps the details drawn while their centre is just past an edge: with a
		// root 1920 wide, x 1950 is still drawn and 1953 is not.
		if(!province_on_screen(s, province, at) || at.x < -32.0f || at.y < -32.0f || at.x > w + 32.0f || at.y > h + 32.0f) {
			on_screen = false;
			return;
		}
		if(!on_screen) {
			// Must be set before the call, which returns at once while this is false. The call
			// catches up on dates missed out of view and does nothing if the date is the same.
			on_screen = true;
			dispatch_update(s);
		}
		base_data.position_x = to_i16(at.x);
		base_data.position_y = to_i16(at.y);
		window::dispatch_render(s, base_data.position_x, base_data.position_y);
	}
	void on_update(sys::state& s) override {
		lay_out_province_details(s, *this);
	}

	// Shows the elements that apply, then stacks them in rows 16 high around the window's origin,
	// which dispatch_render puts at the province's centre. Offsets are therefore negative to the
	// left and above.
	void lay_out_province_details(sys::state& s, province_details_window& w) {
		auto const& c = s.container;
		auto const p = w.province;
		// Without a province or an owner this stays null, and the capital test below then fails
		// before it uses the owner as an index.
		auto const owner = p ? c.province_ownership.nation[p] : dcon::nation_id{};
		auto const& defs = s.economy_definitions.building_definitions;
		uint8_t const rail = level_of(s, p, province_building_type::railroad);
		uint8_t const fort = level_of(s, p, province_building_type::fort);
		bool const capital = owner && c.nation.capital[owner] == p;
		bool const university = defs[size_t(province_building_type::university)].defined &&
			level_of(s, p, province_building_type::university) > 0;
		bool const bank = defs[size_t(province_building_type::bank)].defined && level_of(s, p, province_building_type::bank) > 0;
		show(s, w.capital_icon, capital);
		show(s, w.rail_icon, rail > 0);
		show(s, w.rail_dots, rail > 0);
		show(s, w.fort_icon, fort > 0);
		show(s, w.fort_dots, fort > 0);
		show(s, w.bank_icon, bank);
		show(s, w.university_icon, university);
		// Bank and university share one row, so having both adds 1, not 2.
		int32_t const rows = (capital ? 1 : 0) + (rail > 0 ? 1 : 0) + (fort > 0 ? 1 : 0) + (bank || university ? 1 : 0);
		// Half of 16 per row, which centres the stack. A capital with a railroad makes two rows: y
		// starts at -16, the capital icon goes to -18 and the railroad to 0.
		int32_t y = -8 * rows;
		if(capital) {
			place(w.capital_icon, -10, y - 2);
			y += 16;
		}
		auto level_row = [&](element* icon, element* dots, int32_t level) {
			// The width of icon and dots together grows by 4 per level, so half of it is taken off
			// to keep the pair centred. Level 3 gives 35, with the icon at -17 and the dots at 3;
			// level 6 gives 47, with -23 and -3.
			int32_t const k = 4 * level + 23;
			place(icon, -(k / 2), y);
			place(dots, 20 - (k / 2), y);
			y += 16;
		};
		if(rail > 0)
			level_row(w.rail_icon, w.rail_dots, rail);
		if(fort > 0)
			level_row(w.fort_icon, w.fort_dots, fort);
		// Together the two sit on either side of the centre; one alone is centred at -16. This is
		// the last row, so y is not moved on.
		if(bank && university) {
			place(w.university_icon, 0, y);
			place(w.bank_icon, -32, y);
		} else if(bank) {
			place(w.bank_icon, -16, y);
		} else if(university) {
			place(w.university_icon, -16, y);
		}
	}

private:
	static void show(sys::state& s, element* e, bool visible) {
		// An element missing from the window's definition stays null and is skipped. Visibility is
		// set only when it differs, so an unchanged element is not shown or hidden again.
		if(e && e->is_visible() != visible)
			e->set_visible(s, visible);
	}
	static void place(element* e, int32_t x, int32_t y) {
		if(!e)
			return;
		e->base_data.position_x = int16_t(x);
		e->base_data.position_y = int16_t(y);
	}
};

} // namespace

// The province is set only after the element is made, so it is still null during creation.
owned_element make_rgo_map_icon(sys::state& s, element_definition_id definition, dcon::province_id p) {
	auto made = make_element<rgo_map_icon>(s, definition);
	if(made)
		made->province = p;
	return made;
}

owned_element make_province_values_window(sys::state& s, element_definition_id definition, dcon::province_id p) {
	auto made = make_element<province_details_window>(s, definition);
	if(made)
		made->province = p;
	return made;
}

// Other kinds of element are left alone. Setting the flag and clearing the date passes both checks
// in dispatch_update, so the details are refreshed even on the same date or out of view; the next
// draw sets the flag by the real position again.
void force_province_details_update(element& e, sys::state& s) {
	if(auto* w = dynamic_cast<province_details_window*>(&e)) {
		w->on_screen = true;
		w->last_update_date = sys::date{};
		w->dispatch_update(s);
	}
}

} // namespace ui
