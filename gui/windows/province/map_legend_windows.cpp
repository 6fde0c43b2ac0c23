// The map modes' legends: the gradient legend, whose title, picture and end texts follow the active
// mode, and seven legends of coloured swatches. Every legend sits centred at the bottom of the
// screen, above the message log when that is open.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "text/names.hpp"

namespace ui {

// Each legend is a window whose children are made by name: make_child receives a name from the
// definition and picks the element class for it. legend_window holds the shared placing, which
// asks legend_position for a spot from the root's size, its own size and the message log. The
// swatch legends fix their colours when a child is made, while the gradient legend's children read
// the active map mode again on each update. The make functions at the end are the entry points,
// each tying one legend class or colour table to a definition.
xy_pair legend_position(int32_t root_width, int32_t root_height, int32_t width, int32_t height, element const* message_log) {
	// A missing or hidden log leaves a margin of 12. With a root of 1920 by 1080, a legend of 300
	// by 100 lands at (810, 968); with a visible log 200 high the gap is 254 and y becomes 726.
	int32_t const gap = message_log && message_log->is_visible() ? message_log->base_data.size_y + 54 : 12;
	// A legend wider than the root gets a negative x, so it overhangs both sides about equally.
	return xy_pair{ int16_t((root_width - width) / 2), int16_t(root_height - height - gap) };
}

// Picks the picture's frame by mode. A mode in neither list falls to frame 0, so a mode added to
// the enumeration shows that frame until it is listed here.
int32_t gradient_legend_frame(map::mode mode) noexcept {
	switch(mode) {
	case map::mode::rebels:
	case map::mode::population_density:
	case map::mode::crisis:
	case map::mode::consciousness:
	case map::mode::militancy:
		return 3;
	case map::mode::colonial:
	case map::mode::administration:
	case map::mode::rgo_output:
	case map::mode::supply:
	case map::mode::rank:
	case map::mode::migration:
	case map::mode::civilization_level:
	case map::mode::relations:
	case map::mode::income:
	case map::mode::literacy:
	case map::mode::employment:
	case map::mode::population_change:
	case map::mode::life_needs:
	case map::mode::everyday_needs:
	case map::mode::luxury_needs:
	case map::mode::officers:
	case map::mode::factory_workers:
	case map::mode::life_rating:
	case map::mode::mobilization:
		return 1;
	default:
		return 0;
	}
}

namespace {

// One coloured child: the name it has in the window's definition and the tint it gets, each
// channel from 0 to 255.
struct swatch {
	std::string_view name;
	uint8_t red, green, blue;
};

// Placed on every update and every frame before it draws, so the screen size and the message log
// are followed at once and its box is where it is drawn before its first frame.
class legend_window : public window {
	// Without a root the old position stays. The log may be null here, since legend_position tests
	// it.
	void place(sys::state& s) {
		if(auto const* root = s.ui_data.root.get()) {
			auto const at = legend_position(root->base_data.size_x, root->base_data.size_y, base_data.size_x,
				base_data.size_y, window_of(s, window_id::message_log));
			base_data.position_x = at.x;
			base_data.position_y = at.y;
		}
	}

public:
	void on_update(sys::state& s) override {
		place(s);
		window::on_update(s);
	}
	// The x and y passed in already include the position held before this call, so only the change
	// is added. If the log opens and position_y goes from 968 to 726, y is moved by -242 and this
	// same frame is drawn at the new place.
	void dispatch_render(sys::state& s, int32_t x, int32_t y) override {
		auto const before_x = base_data.position_x;
		auto const before_y = base_data.position_y;
		place(s);
		window::dispatch_render(s, x + base_data.position_x - before_x, y + base_data.position_y - before_y);
	}
};

// The table is a template argument, so each legend is its own type and stores no pointer to its
// colours. Count travels separately because a pointer does not carry the array's length.
template<swatch const* Swatches, size_t Count>
class swatch_legend_window : public legend_window {
public:
	// Names are compared whole, and the first match decides. A name outside the table yields null.
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		for(size_t i = 0; i < Count; ++i) {
			if(name != Swatches[i].name)
				continue;
			auto made = make_element<tinted_image>(s, id);
			if(made) {
				made->red = Swatches[i].red;
				made->green = Swatches[i].green;
				made->blue = Swatches[i].blue;
			}
			return made;
		}
		return nullptr;
	}
};

// Joins the prefix and the mode's number: the mode with value 7 and "mapmode_" give "mapmode_7".
// The text keys therefore depend on the enumeration's values, and renumbering it would change
// which texts are found.
std::string mode_key(std::string_view prefix, map::mode mode) {
	return std::string(prefix) + std::to_string(int32_t(mode));
}

// The prefix is passed by address, so it has to be an object with static storage, as the three
// constants below are.
template<std::string_view const* Prefix>
class gradient_legend_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		set_text(s, text::key_name_to_plain_string(s, mode_key(*Prefix, s.map_view.active_map_mode)));
	}
};

constexpr std::string_view title_prefix = "mapmode_";
constexpr std::string_view min_prefix = "legend_min_mapmode_";
constexpr std::string_view max_prefix = "legend_max_mapmode_";

class gradient_legend_icon : public image {
public:
	void on_update(sys::state& s) override {
		frame = gradient_legend_frame(s.map_view.active_map_mode);
	}
};

class gradient_legend_window : public legend_window {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = gradient_legend_window;
		static constexpr child_row<w> rows[] = {
			{"legend_title", &child_of<w, gradient_legend_text<&title_prefix>>},
			{"gradient_icon", &child_of<w, gradient_legend_icon>},
			{"gradient_min", &child_of<w, gradient_legend_text<&min_prefix>>},
			{"gradient_max", &child_of<w, gradient_legend_text<&max_prefix>>},
		};
		// A name entered twice in the table stops the build.
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
};

// In these tables a name ending in "_b" is a separate child with its own colour: "s5_ico" is green
// here and "s5_ico_b" blue.
constexpr swatch civ_level[] = { {"s1_ico", 53, 196, 53}, {"s2_ico", 250, 5, 5}, {"s3_ico", 250, 250, 5},
	{"s4_ico", 64, 64, 64}, {"s5_ico", 53, 196, 53}, {"s5_ico_b", 53, 53, 250} };
constexpr swatch colonial[] = { {"s1_ico", 46, 247, 15}, {"s2_ico", 247, 15, 15}, {"s3_ico", 140, 247, 15},
	{"s4_ico", 250, 250, 5} };
constexpr swatch diplomatic[] = { {"s1_ico", 0, 255, 0}, {"s2_ico", 0, 170, 255}, {"s3_ico", 255, 0, 0},
	{"s4_ico", 0, 153, 0}, {"s5_ico", 85, 170, 85}, {"s6_ico", 34, 34, 34}, {"s7_ico", 34, 34, 34},
	{"s8_ico", 0, 255, 0}, {"s9_ico", 34, 34, 34}, {"s7_ico_b", 0, 255, 0}, {"s8_ico_b", 255, 255, 255},
	{"s9_ico_b", 255, 255, 0} };
constexpr swatch infrastructure[] = { {"s1_ico", 41, 5, 245}, {"s2_ico", 14, 240, 44}, {"s3_ico", 222, 7, 46},
	{"s3_ico_b", 232, 228, 111}, {"s4_ico", 232, 228, 111}, {"s5_ico", 222, 7, 46} };
constexpr swatch naval[] = { {"s1_ico", 34, 34, 34}, {"s2_ico", 0, 85, 0}, {"s3_ico", 0, 85, 0},
	{"s3_ico_b", 0, 255, 0}, {"s4_ico", 0, 255, 0}, {"s5_ico", 50, 150, 200} };
constexpr swatch rank[] = { {"s1_ico", 31, 157, 33}, {"s2_ico", 23, 30, 165}, {"s3_ico", 154, 163, 24},
	{"s4_ico", 162, 3, 3} };
constexpr swatch recruitment[] = { {"s1_ico", 53, 196, 53}, {"s2_ico", 212, 214, 62}, {"s3_ico", 155, 156, 149},
	{"s4_ico", 0, 0, 0}, {"s4_ico_b", 128, 128, 255} };

// Callers take Count from std::size of the same table, so adding a swatch to a table needs no
// other change.
template<swatch const* Swatches, size_t Count>
owned_element make_swatches(sys::state& s, element_definition_id id) {
	return make_element<swatch_legend_window<Swatches, Count>>(s, id);
}

} // namespace

owned_element make_gradient_legend_window(sys::state& s, element_definition_id id) {
	return make_element<gradient_legend_window>(s, id);
}
owned_element make_civ_level_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<civ_level, std::size(civ_level)>(s, id);
}
owned_element make_colonial_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<colonial, std::size(colonial)>(s, id);
}
owned_element make_diplomatic_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<diplomatic, std::size(diplomatic)>(s, id);
}
owned_element make_infrastructure_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<infrastructure, std::size(infrastructure)>(s, id);
}
owned_element make_naval_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<naval, std::size(naval)>(s, id);
}
owned_element make_rank_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<rank, std::size(rank)>(s, id);
}
owned_element make_recruitment_legend_window(sys::state& s, element_definition_id id) {
	return make_swatches<recruitment, std::size(recruitment)>(s, id);
}

} // namespace ui
