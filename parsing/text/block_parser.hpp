// The one frame every block parser of the text format runs on: a table of keys per block, matched
// by length and then bytes OR-ed with 0x20, handlers per key, and the shared token loop.
//
// A block is a constexpr table; the loop is compiled once (block_parser.cpp), each key adds only a
// tiny typed thunk. Declaring a block:
//
//	struct bookmark { sys::year_month_day date; std::string name; };
//	struct my_context { ... };
//	// value handler: (result, relation, value, errors, line of the key, context); the value's type
//	// picks its reader: std::string_view text, bool, float, int32_t, uint32_t,
//	// sys::year_month_day, association_type. Member functions of the result work too.
//	void set_name(bookmark& b, parsers::association_type, std::string_view v, parsers::error_handler&, int32_t, my_context&);
//	bookmark_list parse_list(parsers::token_generator&, parsers::error_handler&, my_context&);
//	void add_list(bookmark& b, bookmark_list&& l, parsers::error_handler&, int32_t line, my_context&);
//
//	inline constexpr auto bookmark_block = parsers::make_block<bookmark, my_context>(
//		parsers::value<&set_name>("name"),                 // reader from the handler's value type
//		parsers::value<&set_owner, &parsers::parse_tag>("owner"), // explicit reader
//		parsers::field<&bookmark::date>("date"),           // read and stored into a field
//		parsers::ignore_value("desc"),                     // accepted, value dropped unread
//		parsers::group<&parse_list, &add_list>("list"),    // sub-parser, its result to a handler
//		parsers::group_field<&parse_list, &bookmark::l>("l2"), // sub-parser result into a field
//		parsers::group<&parse_list>("skip"),              // sub-parser, result dropped
//		parsers::group_reader<&read_raw>("raw"),           // (result, gen, errors, line, ctx) reads through "}"
//		parsers::free_value<&add_word>(),                  // (result, value, errors, line, ctx)
//		parsers::free_group<&parse_list, &add_list>(),     // or free_group_reader<&fn>()
//		parsers::any_value<&other_key>(),                  // (result, key, relation, value, errors, line, ctx)
//		parsers::any_group<&other_group>(),                // (result, key, gen, errors, line, ctx) reads through "}"
//		parsers::finish<&done>());                         // (result, ctx), once after the last key
//
//	bookmark parse_bookmark(parsers::token_generator& gen, parsers::error_handler& err, my_context& ctx) {
//		return parsers::parse_block(bookmark_block, gen, err, ctx); // called after the group's "{"
//	}
//	// A whole file: parsers::parse_file(file_block, gen, err, ctx).
//
// Keywords are written in lower case. A keyword given twice in one table is a compile error.
// A block without a result record uses parsers::no_result as its result type. Entries can be
// shared between tables by keeping them in a constexpr tuple and expanding it with std::apply.
// Unknown keys, free values and free groups are reported and skipped. A group nested deeper than
// max_nesting_depth is reported and skipped whole: its parse returns the default result and runs
// no finishing step. A "}" closing nothing at the top of a file ends parse_file with a warning.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "platform/ascii.hpp"

namespace parsers {

// Groups nested deeper than this are reported and skipped whole instead of recursing further.
inline constexpr int32_t max_nesting_depth = 256;

// Result type of a block that only carries handlers.
struct no_result { };

using text::ascii_lower;
using text::equals_ascii_ci;
using text::equals_lower_ci;

// Literal tests for handlers: only A-Z fold; the literal is written in lower case.
template<size_t N>
constexpr bool is_fixed_token_ci(char const* start, char const* end, char const* literal) noexcept {
	if(end - start != std::ptrdiff_t(N))
		return false;
	for(size_t i = 0; i < N; ++i) {
		if(ascii_lower(start[i]) != literal[i])
			return false;
	}
	return true;
}
template<size_t N>
constexpr bool has_fixed_prefix_ci(char const* start, char const* end, char const* literal) noexcept {
	if(end - start < std::ptrdiff_t(N))
		return false;
	for(size_t i = 0; i < N; ++i) {
		if(ascii_lower(start[i]) != literal[i])
			return false;
	}
	return true;
}
// The same tests on a view, the length taken from the literal.
template<size_t M>
constexpr bool is_fixed_token_ci(std::string_view text, char const (&literal)[M]) noexcept {
	return is_fixed_token_ci<M - 1>(text.data(), text.data() + text.size(), literal);
}
template<size_t M>
constexpr bool has_fixed_prefix_ci(std::string_view text, char const (&literal)[M]) noexcept {
	return has_fixed_prefix_ci<M - 1>(text.data(), text.data() + text.size(), literal);
}

namespace detail {

static_assert(std::endian::native == std::endian::little, "keyword words are packed little-endian");

inline constexpr uint64_t fold_all = 0x2020202020202020ull;

constexpr uint64_t fold_mask(size_t n) noexcept {
	return n >= 8 ? fold_all : (fold_all & ((uint64_t(1) << (n * 8)) - 1));
}

// The first min(8, size) bytes, little-endian, every byte OR 0x20.
constexpr uint64_t folded_head(std::string_view k) noexcept {
	uint64_t v = 0;
	size_t const n = k.size() < 8 ? k.size() : 8;
	for(size_t i = 0; i < n; ++i)
		v |= uint64_t(static_cast<unsigned char>(k[i]) | 0x20) << (i * 8);
	return v;
}

// Loads n <= 8 bytes little-endian in chunks of 8, 4, 2 and 1.
inline uint64_t load_bytes(char const* p, size_t n) noexcept {
	if(n >= 8) {
		uint64_t v;
		std::memcpy(&v, p, 8);
		return v;
	}
	uint64_t v = 0;
	size_t off = 0;
	if(n & 4) {
		uint32_t x;
		std::memcpy(&x, p, 4);
		v = x;
		off = 4;
	}
	if(n & 2) {
		uint16_t x;
		std::memcpy(&x, p + off, 2);
		v |= uint64_t(x) << (off * 8);
		off += 2;
	}
	if(n & 1)
		v |= uint64_t(static_cast<unsigned char>(p[off])) << (off * 8);
	return v;
}

using value_thunk = void (*)(void* r, association_type, token_and_type const& value, error_handler&, int32_t key_line, void* ctx);
using group_thunk = void (*)(void* r, token_generator&, error_handler&, int32_t key_line, void* ctx);
using any_value_thunk = void (*)(void* r, std::string_view key, association_type, token_and_type const& value, error_handler&,
	int32_t key_line, void* ctx);
using any_group_thunk = void (*)(void* r, std::string_view key, token_generator&, error_handler&, int32_t key_line, void* ctx);
using free_value_thunk = void (*)(void* r, token_and_type const& value, error_handler&, void* ctx);
using free_group_thunk = void (*)(void* r, token_generator&, error_handler&, int32_t brace_line, void* ctx);
using finish_thunk = void (*)(void* r, void* ctx);

template<typename thunk>
struct keyed_entry {
	uint64_t head = 0;          // folded first 8 bytes
	char const* text = nullptr; // the keyword, lower case
	uint32_t length = 0;
	thunk call = nullptr;       // null: accepted, value dropped unread
};

// What the shared loop needs of a block, with the types erased.
struct block_view {
	keyed_entry<value_thunk> const* values = nullptr;
	uint32_t value_count = 0;
	keyed_entry<group_thunk> const* groups = nullptr;
	uint32_t group_count = 0;
	any_value_thunk any_value = nullptr;
	any_group_thunk any_group = nullptr;
	free_value_thunk free_value = nullptr;
	free_group_thunk free_group = nullptr;
	finish_thunk finish = nullptr;
};

// The token loop. Returns false when the group was too deeply nested and skipped unread.
bool run_block(block_view const& b, token_generator& gen, error_handler& err, void* result, void* ctx, bool top_level);

template<typename thunk>
keyed_entry<thunk> const* find_key(keyed_entry<thunk> const* entries, uint32_t count, std::string_view key) noexcept {
	uint32_t const length = uint32_t(key.size());
	uint64_t const head = load_bytes(key.data(), key.size()) | fold_mask(key.size());
	auto const* const end = entries + count;
	auto const* it = std::lower_bound(entries, end, std::pair{length, head}, [](keyed_entry<thunk> const& e, std::pair<uint32_t, uint64_t> const& k) {
		return e.length != k.first ? e.length < k.first : e.head < k.second;
	});
	for(; it != end && it->length == length && it->head == head; ++it) {
		size_t i = 8;
		for(; i < length; i += 8) {
			size_t const n = length - i < 8 ? length - i : 8;
			uint64_t const m = fold_mask(n);
			if((load_bytes(key.data() + i, n) | m) != (load_bytes(it->text + i, n) | m))
				break;
		}
		if(i >= length)
			return it;
	}
	return nullptr;
}

// Signatures of handlers, as free functions or as member functions of the result record.
template<typename F>
struct fn_sig;
template<typename Ret, typename... A, bool NE>
struct fn_sig<Ret (*)(A...) noexcept(NE)> {
	using args = std::tuple<A...>;
	using ret = Ret;
};
template<typename Ret, typename Cls, typename... A, bool NE>
struct fn_sig<Ret (Cls::*)(A...) noexcept(NE)> {
	using args = std::tuple<Cls&, A...>;
	using ret = Ret;
};
template<auto fn, size_t i>
using arg_t = std::remove_cvref_t<std::tuple_element_t<i, typename fn_sig<decltype(fn)>::args>>;
template<auto fn>
inline constexpr size_t arity = std::tuple_size_v<typename fn_sig<decltype(fn)>::args>;

template<typename>
inline constexpr bool always_false = false;

template<typename V>
constexpr auto default_reader() {
	if constexpr(std::is_same_v<V, std::string_view> || std::is_same_v<V, std::string>)
		return &parse_text;
	else if constexpr(std::is_same_v<V, bool>)
		return &parse_bool;
	else if constexpr(std::is_same_v<V, float>)
		return &parse_float;
	else if constexpr(std::is_same_v<V, int32_t>)
		return &parse_int;
	else if constexpr(std::is_same_v<V, uint32_t>)
		return &parse_uint;
	else if constexpr(std::is_same_v<V, sys::year_month_day>)
		return &parse_date;
	else if constexpr(std::is_same_v<V, association_type>)
		return &parse_association_type;
	else
		static_assert(always_false<V>, "no default reader for this value type: name the reader");
}

template<auto fn, auto reader>
void call_value(void* r, association_type a, token_and_type const& v, error_handler& err, int32_t line, void* ctx) {
	static_assert(arity<fn> == 6, "value handler: (result&, association_type, value, error_handler&, int32_t line, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 5>;
	std::invoke(fn, *static_cast<R*>(r), a, reader(v.content, v.line, err), err, line, *static_cast<C*>(ctx));
}

template<auto member, auto reader, typename R>
void store_value(void* r, association_type, token_and_type const& v, error_handler& err, int32_t, void*) {
	static_cast<R*>(r)->*member = reader(v.content, v.line, err);
}

template<typename S, typename C>
using sub_parser = S (*)(token_generator&, error_handler&, C&);

template<auto sub, auto handler>
void call_group(void* r, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	using C = arg_t<sub, 2>;
	using S = typename fn_sig<decltype(sub)>::ret;
	if constexpr(std::is_same_v<decltype(handler), std::nullptr_t>) {
		(void)sub(gen, err, *static_cast<C*>(ctx));
		(void)r;
		(void)line;
	} else {
		static_assert(arity<handler> == 5, "group handler: (result&, sub-parser result, error_handler&, int32_t line, context&)");
		using R = arg_t<handler, 0>;
		static_assert(std::is_same_v<arg_t<handler, 4>, C>, "group handler and sub-parser take different contexts");
		S s = sub(gen, err, *static_cast<C*>(ctx));
		std::invoke(handler, *static_cast<R*>(r), std::move(s), err, line, *static_cast<C*>(ctx));
	}
}

template<auto sub, auto member, typename R>
void store_group(void* r, token_generator& gen, error_handler& err, int32_t, void* ctx) {
	using C = arg_t<sub, 2>;
	static_cast<R*>(r)->*member = sub(gen, err, *static_cast<C*>(ctx));
}

template<auto fn>
void call_group_reader(void* r, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	static_assert(arity<fn> == 5, "group reader: (result&, token_generator&, error_handler&, int32_t line, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 4>;
	std::invoke(fn, *static_cast<R*>(r), gen, err, line, *static_cast<C*>(ctx));
}

template<auto fn, auto reader>
void call_any_value(void* r, std::string_view key, association_type a, token_and_type const& v, error_handler& err, int32_t line,
	void* ctx) {
	static_assert(arity<fn> == 7, "any-value handler: (result&, key, association_type, value, error_handler&, int32_t line, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 6>;
	std::invoke(fn, *static_cast<R*>(r), key, a, reader(v.content, v.line, err), err, line, *static_cast<C*>(ctx));
}

template<auto fn>
void call_any_group(void* r, std::string_view key, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	static_assert(arity<fn> == 6, "any-group handler: (result&, key, token_generator&, error_handler&, int32_t line, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 5>;
	std::invoke(fn, *static_cast<R*>(r), key, gen, err, line, *static_cast<C*>(ctx));
}

template<auto fn, auto reader>
void call_free_value(void* r, token_and_type const& v, error_handler& err, void* ctx) {
	static_assert(arity<fn> == 5, "free-value handler: (result&, value, error_handler&, int32_t line, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 4>;
	std::invoke(fn, *static_cast<R*>(r), reader(v.content, v.line, err), err, v.line, *static_cast<C*>(ctx));
}

template<auto fn>
void call_finish(void* r, void* ctx) {
	static_assert(arity<fn> == 2, "finishing step: (result&, context&)");
	using R = arg_t<fn, 0>;
	using C = arg_t<fn, 1>;
	std::invoke(fn, *static_cast<R*>(r), *static_cast<C*>(ctx));
}

enum class decl_kind { value_key, group_key, any_value, any_group, free_value, free_group, finish };

// One declared entry. R and C are void where the entry works with any result or context.
template<decl_kind k, typename R, typename C, typename thunk>
struct decl {
	static constexpr decl_kind kind = k;
	using result_type = R;
	using context_type = C;
	std::string_view keyword;
	thunk call;
};

// Not constexpr: reaching one while a table is compiled is a compile error naming the fault.
void duplicate_keyword_in_block();
void empty_keyword_in_block();
void keyword_with_upper_case_letter();

template<typename thunk>
constexpr keyed_entry<thunk> make_entry(std::string_view keyword, thunk call) {
	if(keyword.empty())
		empty_keyword_in_block();
	for(char c : keyword) {
		if(c >= 'A' && c <= 'Z')
			keyword_with_upper_case_letter();
	}
	return keyed_entry<thunk>{folded_head(keyword), keyword.data(), uint32_t(keyword.size()), call};
}

template<typename thunk>
constexpr bool keyed_less(keyed_entry<thunk> const& a, keyed_entry<thunk> const& b) {
	if(a.length != b.length)
		return a.length < b.length;
	if(a.head != b.head)
		return a.head < b.head;
	for(uint32_t i = 8; i < a.length; ++i) {
		unsigned const x = static_cast<unsigned char>(a.text[i]) | 0x20;
		unsigned const y = static_cast<unsigned char>(b.text[i]) | 0x20;
		if(x != y)
			return x < y;
	}
	return false;
}

template<typename E, size_t N>
constexpr void sort_and_check(std::array<E, N>& entries) {
	std::sort(entries.begin(), entries.end(), [](E const& a, E const& b) { return keyed_less(a, b); });
	for(size_t i = 1; i < N; ++i) {
		if(!keyed_less(entries[i - 1], entries[i]))
			duplicate_keyword_in_block();
	}
}

} // namespace detail

template<typename R, typename C, size_t NV, size_t NG>
struct block {
	std::array<detail::keyed_entry<detail::value_thunk>, NV> values{};
	std::array<detail::keyed_entry<detail::group_thunk>, NG> groups{};
	detail::any_value_thunk any_value = nullptr;
	detail::any_group_thunk any_group = nullptr;
	detail::free_value_thunk free_value = nullptr;
	detail::free_group_thunk free_group = nullptr;
	detail::finish_thunk finish = nullptr;

	detail::block_view view() const noexcept {
		return detail::block_view{values.data(), uint32_t(NV), groups.data(), uint32_t(NG), any_value, any_group, free_value,
			free_group, finish};
	}
};

// ---- entries of a block ----

namespace detail {
template<decl_kind k, typename R, typename C, typename thunk>
constexpr decl<k, R, C, thunk> entry(std::string_view keyword, thunk call) {
	return decl<k, R, C, thunk>{keyword, call};
}
template<typename R, typename M>
R result_of_member(M R::*);
template<typename R, typename M>
M type_of_member(M R::*);
} // namespace detail

using detail::arg_t;
using detail::decl_kind;

// key = value, read by `reader` and handed to fn.
template<auto fn, auto reader = detail::default_reader<arg_t<fn, 2>>()>
constexpr auto value(std::string_view keyword) {
	return detail::entry<decl_kind::value_key, arg_t<fn, 0>, arg_t<fn, 5>>(keyword, &detail::call_value<fn, reader>);
}

// key = value, read and stored into a field of the result.
template<auto member, auto reader = detail::default_reader<decltype(detail::type_of_member(member))>()>
constexpr auto field(std::string_view keyword) {
	using R = decltype(detail::result_of_member(member));
	return detail::entry<decl_kind::value_key, R, void>(keyword, &detail::store_value<member, reader, R>);
}

// key = value accepted; the value is dropped unread.
constexpr auto ignore_value(std::string_view keyword) {
	return detail::entry<decl_kind::value_key, void, void>(keyword, detail::value_thunk{nullptr});
}

// key = { ... } read by a sub-parser; its result goes to handler, or is dropped without one.
template<auto sub, auto handler = nullptr>
constexpr auto group(std::string_view keyword) {
	using C = arg_t<sub, 2>;
	if constexpr(std::is_same_v<decltype(handler), std::nullptr_t>)
		return detail::entry<decl_kind::group_key, void, C>(keyword, &detail::call_group<sub, handler>);
	else
		return detail::entry<decl_kind::group_key, arg_t<handler, 0>, C>(keyword, &detail::call_group<sub, handler>);
}

// key = { ... } read by a sub-parser into a field of the result.
template<auto sub, auto member>
constexpr auto group_field(std::string_view keyword) {
	using R = decltype(detail::result_of_member(member));
	return detail::entry<decl_kind::group_key, R, arg_t<sub, 2>>(keyword, &detail::store_group<sub, member, R>);
}

// key = { ... } handed to fn right after the "{"; fn reads through the "}".
template<auto fn>
constexpr auto group_reader(std::string_view keyword) {
	return detail::entry<decl_kind::group_key, arg_t<fn, 0>, arg_t<fn, 4>>(keyword, &detail::call_group_reader<fn>);
}

// Any value key not in the table.
template<auto fn, auto reader = detail::default_reader<arg_t<fn, 3>>()>
constexpr auto any_value() {
	return detail::entry<decl_kind::any_value, arg_t<fn, 0>, arg_t<fn, 6>>({}, &detail::call_any_value<fn, reader>);
}

// Any group key not in the table; fn reads through the "}".
template<auto fn>
constexpr auto any_group() {
	return detail::entry<decl_kind::any_group, arg_t<fn, 0>, arg_t<fn, 5>>({}, &detail::call_any_group<fn>);
}

// A token not followed by a relation.
template<auto fn, auto reader = detail::default_reader<arg_t<fn, 1>>()>
constexpr auto free_value() {
	return detail::entry<decl_kind::free_value, arg_t<fn, 0>, arg_t<fn, 4>>({}, &detail::call_free_value<fn, reader>);
}

// A "{" without a key, read by a sub-parser whose result goes to handler.
template<auto sub, auto handler>
constexpr auto free_group() {
	return detail::entry<decl_kind::free_group, arg_t<handler, 0>, arg_t<sub, 2>>({}, &detail::call_group<sub, handler>);
}

// A "{" without a key, handed to fn, which reads through the "}".
template<auto fn>
constexpr auto free_group_reader() {
	return detail::entry<decl_kind::free_group, arg_t<fn, 0>, arg_t<fn, 4>>({}, &detail::call_group_reader<fn>);
}

// Run once after the last key, also when the text ended inside the block.
template<auto fn>
constexpr auto finish() {
	return detail::entry<decl_kind::finish, arg_t<fn, 0>, arg_t<fn, 1>>({}, &detail::call_finish<fn>);
}

namespace detail {

template<typename R, typename C, typename D>
constexpr void check_types() {
	static_assert(std::is_void_v<typename D::result_type> || std::is_same_v<typename D::result_type, R>,
		"an entry's handler takes a different result record than its block");
	static_assert(std::is_void_v<typename D::context_type> || std::is_same_v<typename D::context_type, C>,
		"an entry's handler takes a different context than its block");
}

template<typename B, typename D>
constexpr void add_decl(B& b, size_t& iv, size_t& ig, D const& d) {
	if constexpr(D::kind == decl_kind::value_key) {
		b.values[iv++] = make_entry(d.keyword, d.call);
	} else if constexpr(D::kind == decl_kind::group_key) {
		b.groups[ig++] = make_entry(d.keyword, d.call);
	} else if constexpr(D::kind == decl_kind::any_value) {
		b.any_value = d.call;
	} else if constexpr(D::kind == decl_kind::any_group) {
		b.any_group = d.call;
	} else if constexpr(D::kind == decl_kind::free_value) {
		b.free_value = d.call;
	} else if constexpr(D::kind == decl_kind::free_group) {
		b.free_group = d.call;
	} else {
		b.finish = d.call;
	}
}

} // namespace detail

// Compiles a block's entries into its table (sorted by length and folded bytes for the matcher).
template<typename R, typename C, typename... D>
constexpr auto make_block(D const&... decls) {
	(detail::check_types<R, C, D>(), ...);
	constexpr size_t nv = (size_t(D::kind == detail::decl_kind::value_key) + ... + size_t(0));
	constexpr size_t ng = (size_t(D::kind == detail::decl_kind::group_key) + ... + size_t(0));
	constexpr auto count_of = [](detail::decl_kind k) { return (size_t(D::kind == k) + ... + size_t(0)); };
	static_assert(count_of(detail::decl_kind::any_value) <= 1 && count_of(detail::decl_kind::any_group) <= 1 &&
			count_of(detail::decl_kind::free_value) <= 1 && count_of(detail::decl_kind::free_group) <= 1 &&
			count_of(detail::decl_kind::finish) <= 1,
		"a block has at most one fallback of each kind and one finishing step");
	block<R, C, nv, ng> b{};
	size_t iv = 0;
	size_t ig = 0;
	(detail::add_decl(b, iv, ig, decls), ...);
	detail::sort_and_check(b.values);
	detail::sort_and_check(b.groups);
	return b;
}

// Reads a group whose "{" has been consumed, through its "}" (or the end of the text).
template<typename R, typename C, size_t NV, size_t NG>
R parse_block(block<R, C, NV, NG> const& b, token_generator& gen, error_handler& err, C& ctx) {
	R r{};
	detail::run_block(b.view(), gen, err, &r, &ctx, false);
	return r;
}

// Reads a whole file. A "}" closing nothing ends it, with a warning.
template<typename R, typename C, size_t NV, size_t NG>
R parse_file(block<R, C, NV, NG> const& b, token_generator& gen, error_handler& err, C& ctx) {
	R r{};
	detail::run_block(b.view(), gen, err, &r, &ctx, true);
	return r;
}

} // namespace parsers
