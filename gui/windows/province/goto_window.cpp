// The go-to box: each keystroke lists the provinces whose name begins with the typed text, and a
// press on one selects it, opens its province view and brings the map to it.
#include <string>
#include <string_view>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/province/minimap.hpp"
#include "mapview/map_view.hpp"
#include "queries/province_kinds.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Works in place and folds only the letters A to Z. Other bytes, such as those of accented
// letters, stay as they are. Indexed names and typed text both pass through here, which makes the
// comparison ignore case for plain letters.
void lower_ascii(std::string& text) {
	for(auto& ch : text)
		if(ch >= 'A' && ch <= 'Z')
			ch = char(ch - 'A' + 'a');
}

} // namespace

// The name of the province with index i goes to position i, so a position is all the search needs
// to get back to the province id. Names are lowered once here rather than on each search.
void build_province_name_index(sys::state const& s, province_name_index& out) {
	uint32_t const count = s.container.province_size();
	out.names.resize(count);
	for(uint32_t i = 0; i < count; ++i) {
		out.names[i] = text::key_to_plain_string(s, s.container.province.name[dcon::province_id::from_index(i)]);
		lower_ascii(out.names[i]);
	}
}

std::vector<dcon::province_id> find_provinces_by_name_prefix(province_name_index const& index, std::string_view typed) {
	std::vector<dcon::province_id> found;
	// Each name begins with the empty prefix, so without this check an empty box would list the
	// whole map.
	if(typed.empty())
		return found;
	std::string prefix(typed);
	lower_ascii(prefix);
	// Matches come out in province order, not by alphabet. Typing "Par" is lowered to "par", which
	// finds "paris" but not "le parc", as only the start of a name counts.
	for(size_t i = 0; i < index.names.size(); ++i)
		if(std::string_view(index.names[i]).starts_with(prefix))
			found.push_back(dcon::province_id::from_index(i));
	return found;
}

// Builds the whole index for one lookup. The window keeps its own index instead of calling this on
// each keystroke.
std::vector<dcon::province_id> find_provinces_by_name_prefix(sys::state const& s, std::string_view typed) {
	province_name_index index;
	build_province_name_index(s, index);
	return find_provinces_by_name_prefix(index, typed);
}

namespace {

// Carries a view, not a copy, so a receiver must use the text while the message is being handled.
struct goto_text_changed {
	std::string_view text;
};

class goto_edit_box : public edit_box {
public:
	void edit_box_update(sys::state& s, std::string_view text) override {
		typed_payload changed{ goto_text_changed{ text } };
		(void)send_up(parent, s, changed);
	}
};

class goto_location_button : public listbox_button_row<dcon::province_id> {
public:
	void on_content_changed(sys::state& s) override {
		set_button_text(s, content ? text::key_to_plain_string(s, s.container.province.name[content]) : std::string{});
	}
	void on_update(sys::state& s) override {
		on_content_changed(s);
	}
	void button_action(sys::state& s) override {
		auto const p = content;
		// The search does not leave out sea provinces, so they can appear in the list, but
		// pressing one does nothing, like pressing a row without a province.
		if(!p || provinces::is_sea(s, p))
			return;
		auto& m = s.map_view;
		// Must come before the next line: once the selection is overwritten the two would always
		// be equal. Pressing the province already selected gives false, yet still centres the map
		// on it.
		m.selection_changed = p != m.selected_province;
		m.selected_province = p;
		set_selected_province(s, p);
		map::center_map_on_province(s, p);
	}
};

class goto_results_listbox : public listbox<goto_location_button, dcon::province_id> {
public:
	std::string_view row_definition_name() override {
		return "goto_location_button";
	}
};

class goto_window : public window {
public:
	goto_edit_box* edit = nullptr;
	goto_results_listbox* results = nullptr;
	province_name_index names; // made when the box opens: names change rarely, keystrokes often

	void on_create(sys::state& s) override {
		window::on_create(s);
		if(results && children.size() > 1 && children.front().get() != results)
			move_child_to_front(results);
		if(edit)
			s.ui_data.edit_target = edit;
	}
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = goto_window;
		static constexpr child_row<w> rows[] = {
			{"cancel", &child_of<w, generic_close_button>},
			{"goto_edit", &kept_child<w, goto_edit_box, &w::edit>},
			{"provinces", &kept_child<w, goto_results_listbox, &w::results>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	// Names are read again at each opening, which picks up changes made while the box was hidden.
	// Typing is directed here again because on_hide let go of it.
	void on_show(sys::state& s) override {
		build_province_name_index(s, names);
		if(edit)
			s.ui_data.edit_target = edit;
	}
	void on_hide(sys::state& s) override {
		// Lets go only if this box still holds the typing; another edit box that has taken it
		// since keeps it.
		if(s.ui_data.edit_target == edit)
			s.ui_data.edit_target = nullptr;
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		auto const* changed = payload.get<goto_text_changed>();
		if(!changed)
			return message_result::unseen;
		if(results) {
			// Positions in the index stand for provinces, so an index of another length, such as
			// one not yet built, is made anew before the search.
			if(names.names.size() != s.container.province_size())
				build_province_name_index(s, names);
			results->items = find_provinces_by_name_prefix(names, changed->text);
			results->update_rows(s);
		}
		return message_result::consumed;
	}
};

} // namespace

owned_element make_goto_window(sys::state& s, element_definition_id id) {
	return make_element<goto_window>(s, id);
}

} // namespace ui
