// Typed 16-bit ids of the interface definitions: sprites, textures, unit model actors, GUI elements.
#pragma once
#include <cstdint>

namespace ui {

// A 1-based position in one vector of the interface definitions; 0 is none. The tag keeps ids of
// different vectors from converting into each other.
template<typename tag>
struct definition_id {
	uint16_t value = 0;

	constexpr definition_id() noexcept = default;
	constexpr explicit definition_id(uint16_t v) noexcept : value(v) { }

	// Index into the owning vector; -1 for the null id.
	constexpr int32_t index() const noexcept { return int32_t(value) - 1; }
	constexpr explicit operator bool() const noexcept { return value != 0; }
	constexpr bool operator==(definition_id const&) const noexcept = default;

	static constexpr definition_id from_index(int32_t i) noexcept { return definition_id(uint16_t(i + 1)); }
};

struct gfx_object_tag;
struct texture_tag;
struct emfx_object_tag;
struct element_definition_tag;

using element_definition_id = definition_id<element_definition_tag>;

// The largest number of records one vector of the definitions can address with a 16-bit id.
inline constexpr int32_t max_definition_records = 65535;

} // namespace ui

namespace dcon {

using gfx_object_id = ui::definition_id<ui::gfx_object_tag>;
using texture_id = ui::definition_id<ui::texture_tag>;
using emfx_object_id = ui::definition_id<ui::emfx_object_tag>;

} // namespace dcon
