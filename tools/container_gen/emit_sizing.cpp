// Emits the sizing of the container's keyed arrays: one enumerator per array key, the width each
// key gives (a kind's rows, a fixed width, or its count function of keys.txt) and the setting of
// every array's width by key.
#include "model.hpp"

#include <string>
#include <vector>

namespace container_gen {

namespace {

struct keyed_array {
	kind const* owner;
	property const* p;
};

struct array_key {
	std::string name;
	uint32_t fixed = 0;          // `:n` keys
	bool kind_rows = false;      // keyed by a kind's ids, as many as the kind's rows
	std::string count_function;  // keys.txt keys
	std::vector<keyed_array> arrays;
};

// The keys in the order they first key an array (schema declaration order).
std::vector<array_key> collect_keys(model const& m) {
	std::vector<array_key> keys;
	for(auto& k : m.t.kinds) {
		for(auto& p : k.properties) {
			if(p.key.empty())
				continue;
			array_key* found = nullptr;
			for(auto& e : keys)
				if(e.name == p.key)
					found = &e;
			if(!found) {
				array_key e;
				e.name = p.key;
				e.fixed = p.key_count;
				e.kind_rows = m.is_kind_key(p.key);
				if(auto counted = m.t.find_counted_key(p.key))
					e.count_function = counted->count_function;
				keys.push_back(std::move(e));
				found = &keys.back();
			}
			found->arrays.push_back({&k, &p});
		}
	}
	return keys;
}

std::string width_expression(array_key const& k) {
	if(k.kind_rows)
		return "s.container." + k.name + "_size()";
	if(k.fixed != 0)
		return std::to_string(k.fixed);
	return k.count_function + "(s)";
}

} // namespace

std::string emit_sizing_header(model const& m) {
	auto const keys = collect_keys(m);
	out_text o;
	o("// Generated from core/schema by container_gen: the widths of the container's keyed arrays. Do not edit.");
	o("#pragma once");
	o("#include <cstdint>");
	o("#include <initializer_list>");
	o("#include <string_view>");
	o();
	o("namespace sys {");
	o("struct state;");
	o("}");
	o();
	o("namespace dcon {");
	o();
	o("// What the width of a keyed array follows: a kind's rows, a fixed width or a count of the definitions.");
	o("enum class array_key : uint8_t {");
	for(auto& k : keys)
		o("\t", k.name, ",");
	o("};");
	o("inline constexpr uint32_t array_key_count = ", std::to_string(keys.size()), ";");
	o();
	o("// The width of the arrays keyed by `key` in this state.");
	o("uint32_t array_key_width(sys::state const& s, array_key key);");
	o("// The same by the key's schema name; ~0u for a name that keys no array.");
	o("uint32_t array_key_width(sys::state const& s, std::string_view name);");
	o("// Gives every array keyed by one of `keys` its width; the rows of the keys that remain keep their values.");
	o("void size_arrays(sys::state& s, std::initializer_list<array_key> keys);");
	o("// Gives every keyed array its width.");
	o("void size_all_arrays(sys::state& s);");
	o();
	o("} // namespace dcon");
	return o.s;
}

std::string emit_sizing(model const& m) {
	auto const keys = collect_keys(m);
	out_text o;
	o("// Generated from core/schema by container_gen: the widths of the container's keyed arrays. Do not edit.");
	o("#include \"core/container_sizing.hpp\"");
	o();
	o("#include \"core/array_key_counts.hpp\"");
	o("#include \"core/state.hpp\"");
	o();
	o("namespace dcon {");
	o();
	o("uint32_t array_key_width(sys::state const& s, array_key key) {");
	o("\tswitch(key) {");
	for(auto& k : keys)
		o("\tcase array_key::", k.name, ": return ", width_expression(k), ";");
	o("\t}");
	o("\treturn 0;");
	o("}");
	o();
	o("uint32_t array_key_width(sys::state const& s, std::string_view name) {");
	for(auto& k : keys) {
		o("\tif(name == \"", k.name, "\")");
		o("\t\treturn array_key_width(s, array_key::", k.name, ");");
	}
	o("\treturn ~0u;");
	o("}");
	o();
	o("namespace {");
	o();
	o("void set_widths(data_container& c, array_key key, uint32_t width) {");
	o("\tswitch(key) {");
	for(auto& k : keys) {
		o("\tcase array_key::", k.name, ":");
		for(auto& a : k.arrays)
			o("\t\tc.", a.owner->name, ".", a.p->name, ".set_key_count(width);");
		o("\t\tbreak;");
	}
	o("\t}");
	o("}");
	o();
	o("} // namespace");
	o();
	o("void size_arrays(sys::state& s, std::initializer_list<array_key> keys) {");
	o("\tfor(auto key : keys)");
	o("\t\tset_widths(s.container, key, array_key_width(s, key));");
	o("}");
	o();
	o("void size_all_arrays(sys::state& s) {");
	o("\tfor(uint32_t k = 0; k < array_key_count; ++k)");
	o("\t\tset_widths(s.container, array_key(k), array_key_width(s, array_key(k)));");
	o("}");
	o();
	o("} // namespace dcon");
	return o.s;
}

} // namespace container_gen
