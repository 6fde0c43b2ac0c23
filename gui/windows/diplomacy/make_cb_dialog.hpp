// The casus-belli fabrication dialog: the types the local player may fabricate against the diplomacy
// window's nation, each with its conditions, and the days and infamy of the chosen one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/framework/container.hpp"

namespace ui {

class make_cb_dialog : public window {
public:
	// Kept while the dialog is closed and opened again, also for another nation.
	dcon::cb_type_id selected;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// The days a fabrication of the type takes the nation: 100 over its daily progress, rounded up;
// none while the progress is no positive number (a speed, define or modifier of 0 or below).
[[nodiscard]] std::optional<int32_t> fabrication_days(sys::state const& state, dcon::nation_id n, dcon::cb_type_id cb);

// The types the source may fabricate against the target, in id order.
void fabricable_cbs(sys::state const& state, dcon::nation_id source, dcon::nation_id target, std::vector<dcon::cb_type_id>& out);

} // namespace ui
