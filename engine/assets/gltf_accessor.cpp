/*
 * Turns glTF accessors into flat arrays of doubles, checking every size before memory is allocated
 * or a byte is read. read_accessor first has backed compare the declared count with the data
 * behind it, then draws the cost from the caller's DecodeBudget, and only then decodes through
 * read_elements, which checks each view again with view_bytes and fits. Sparse substitutions come
 * last, since they overwrite rows of the decoded base. backed_count runs the same size check
 * alone, so a caller can learn a count without decoding anything.
 */
#include "engine/assets/gltf_accessor.h"

#include <tiny_gltf.h>

#include <cstring>

namespace vr::gltf {

namespace {

// Anything larger is not a model we could draw anyway; it also keeps sizes far from
// overflow.
constexpr size_t MAX_ELEMENTS = size_t{1} << 26;

// Bytes per component. The 0 for an unknown type is what callers test to refuse an accessor, so it
// must stay distinct from every real size.
int component_size(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Values are copied out with memcpy because p may not be aligned for its type. A double holds
// every 32-bit integer and float exactly, so indices survive the trip. `normalized` has no effect
// on the 32-bit types.
double read_component(const unsigned char* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      int8_t v;
      std::memcpy(&v, p, 1);
      // Signed bytes reach -128, and -128 / 127 is about -1.008, so the result is clamped to keep
      // the range symmetric.
      return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? *p / 255.0 : *p;
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_INT: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default:
      return 0.0;
  }
}

// The bytes of a buffer view, checked; nullptr on a bad view.
const unsigned char* view_bytes(const tinygltf::Model& model, int view_index, size_t& length, size_t& stride) {
  if (view_index < 0 || view_index >= static_cast<int>(model.bufferViews.size())) return nullptr;
  const auto& view = model.bufferViews[static_cast<size_t>(view_index)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return nullptr;
  const auto& buf = model.buffers[static_cast<size_t>(view.buffer)].data;
  // The offset is tested first, so the subtraction cannot wrap; adding offset and length instead
  // could overflow and pass.
  if (view.byteOffset > buf.size() || view.byteLength > buf.size() - view.byteOffset) return nullptr;
  length = view.byteLength;
  stride = view.byteStride;
  return buf.data() + view.byteOffset;
}

// Whether `count` elements of `elem` bytes, `stride` apart, fit in `length` bytes from
// `offset`, without overflow.
bool fits(size_t offset, size_t count, size_t elem, size_t stride, size_t length) {
  // `stride` must not be zero, as it divides below. The last element needs only its own bytes, not
  // a full stride: with length 100, offset 4, elem 12 and stride 16, (100 - 4 - 12) / 16 is 5, so
  // six elements fit and the last ends at byte 96.
  if (count == 0) return offset <= length;
  if (offset > length || elem > length - offset) return false;
  return count - 1 <= (length - offset - elem) / stride;
}

// Reads `count` elements of `comps` components from a view at `offset`.
bool read_elements(const tinygltf::Model& model, int view_index, size_t offset, size_t count, int comps,
                   int ctype, bool normalized, size_t forced_stride, double* out) {
  // `out` must have room for count * comps doubles. Every check precedes the first write, so a
  // false return leaves it untouched.
  size_t length = 0, stride = 0;
  const unsigned char* base = view_bytes(model, view_index, length, stride);
  const int csize = component_size(ctype);
  if (!base || csize == 0) return false;
  const size_t elem = static_cast<size_t>(csize) * static_cast<size_t>(comps);
  // A forced stride replaces the view's own; the matrix path uses it to step over whole matrices
  // while reading one column. A stride of 0 means tightly packed and becomes the element size
  // before fits divides by it.
  if (forced_stride) stride = forced_stride;
  if (stride == 0) stride = elem;
  if (stride < elem || stride % static_cast<size_t>(csize) != 0) return false;
  if (!fits(offset, count, elem, stride, length)) return false;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = base + offset + i * stride;
    for (int c = 0; c < comps; ++c)
      out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] =
          read_component(p + static_cast<size_t>(c * csize), ctype, normalized);
  }
  return true;
}

}  // namespace

int accessor_components(const tinygltf::Model& model, int accessor) {
  // Also serves as the index check for backed, which indexes the accessor list only after getting
  // a nonzero answer here.
  if (accessor < 0 || accessor >= static_cast<int>(model.accessors.size())) return 0;
  int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(model.accessors[static_cast<size_t>(accessor)].type));
  return n > 0 ? n : 0;
}

namespace {

// Whether the accessor's elements fit the data behind it: its buffer view, or for one
// without a view (zeros plus sparse changes) the file's declared buffers. False, with
// `error` set, when they do not.
bool backed(const tinygltf::Model& model, int accessor, size_t buffer_bytes, std::string& error) {
  const int components = accessor_components(model, accessor);
  if (components == 0) {
    error = "bad accessor " + std::to_string(accessor);
    return false;
  }
  const auto& acc = model.accessors[static_cast<size_t>(accessor)];
  // Both tests guard the arithmetic below: the count cap keeps products small, and a known
  // component size keeps `elem` from being zero when it divides.
  if (acc.count > MAX_ELEMENTS || component_size(acc.componentType) == 0) {
    error = "accessor " + std::to_string(accessor) + " is malformed";
    return false;
  }
  const size_t csize = static_cast<size_t>(component_size(acc.componentType));
  size_t elem = csize * static_cast<size_t>(components);
  // Small-component matrices take more room than their components alone, since each column is
  // padded to four bytes. A MAT3 of bytes has 3-byte columns padded to 4, so it takes 12 bytes
  // instead of 9.
  if ((acc.type == TINYGLTF_TYPE_MAT2 || acc.type == TINYGLTF_TYPE_MAT3) && csize < 4) {
    const size_t rows = acc.type == TINYGLTF_TYPE_MAT2 ? 2 : 3;
    elem = ((rows * csize + 3) & ~size_t{3}) * rows;
  }
  if (acc.bufferView >= 0) {
    size_t length = 0, stride = 0;
    if (!view_bytes(model, acc.bufferView, length, stride) ||
        !fits(acc.byteOffset, acc.count, elem, std::max(stride, elem), length)) {
      error = "accessor " + std::to_string(accessor) + " reaches past its buffer";
      return false;
    }
  } else if (acc.count > buffer_bytes / elem) {
    error = "accessor " + std::to_string(accessor) + " has no buffer view and is larger than the file's buffers";
    return false;
  }
  return true;
}

}  // namespace

size_t backed_count(const tinygltf::Model& model, int accessor, size_t buffer_bytes) {
  // The reason for a refusal is dropped here. A result of 0 therefore means either a refused
  // accessor or one that is truly empty.
  std::string error;
  return backed(model, accessor, buffer_bytes, error) ? model.accessors[static_cast<size_t>(accessor)].count : 0;
}

bool read_accessor(const tinygltf::Model& model, int accessor, std::vector<double>& out, int& components,
                   std::string& error, DecodeBudget& budget) {
  // On failure `out` may be empty, all zeros or partly filled, so callers must not use it after a
  // false return.
  out.clear();
  components = accessor_components(model, accessor);
  // Sizes first: nothing is allocated for an accessor its file cannot back.
  if (!backed(model, accessor, budget.buffer_bytes, error)) return false;
  const auto& acc = model.accessors[static_cast<size_t>(accessor)];
  {
    const size_t sparse = acc.sparse.isSparse && acc.sparse.count > 0 ? static_cast<size_t>(acc.sparse.count) : 0;
    // The extra component per row pays for the sparse index list: 1000 VEC3 rows with 10 sparse
    // ones cost 1010 * 4 * 8 = 32320 bytes.
    const size_t decoded = (acc.count + sparse) * static_cast<size_t>(components + 1) * sizeof(double);
    // The sparse count is tested before take, so a malformed accessor uses up no budget. What is
    // taken is not returned if a later step fails.
    if (sparse > acc.count || !budget.take(decoded)) {
      error = sparse > acc.count ? "sparse accessor " + std::to_string(accessor) + " is malformed"
                                 : DecodeBudget::REFUSAL;
      return false;
    }
  }
  const size_t comps = static_cast<size_t>(components);
  // The zeros are the real values of an accessor without a buffer view, and the base that sparse
  // changes are written over.
  out.assign(acc.count * comps, 0.0);
  const int csize = component_size(acc.componentType);
  if (acc.bufferView >= 0) {
    bool ok = true;
    if ((acc.type == TINYGLTF_TYPE_MAT2 || acc.type == TINYGLTF_TYPE_MAT3) && csize < 4) {
      // Matrices of 1- and 2-byte components pad each column to four bytes.
      const int rows = acc.type == TINYGLTF_TYPE_MAT2 ? 2 : 3;
      const size_t padded_col = (static_cast<size_t>(rows * csize) + 3) & ~size_t{3};
      const size_t elem = padded_col * static_cast<size_t>(rows);
      std::vector<double> col(acc.count * static_cast<size_t>(rows));
      // Each pass reads one column of every matrix as a `rows`-component element, then spreads it
      // into column-major order in `out`. For a MAT3 of bytes the passes start at bytes 0, 4 and 8
      // of each matrix.
      for (int c = 0; c < rows && ok; ++c) {
        size_t length = 0, stride = 0;
        if (!view_bytes(model, acc.bufferView, length, stride)) ok = false;
        size_t s = stride ? stride : elem;
        ok = ok && read_elements(model, acc.bufferView, acc.byteOffset + static_cast<size_t>(c) * padded_col,
                                 acc.count, rows, acc.componentType, acc.normalized, s, col.data());
        for (size_t i = 0; ok && i < acc.count; ++i)
          for (int r = 0; r < rows; ++r)
            out[i * comps + static_cast<size_t>(c * rows + r)] = col[i * static_cast<size_t>(rows) + static_cast<size_t>(r)];
      }
    } else {
      ok = read_elements(model, acc.bufferView, acc.byteOffset, acc.count, components, acc.componentType,
                         acc.normalized, 0, out.data());
    }
    if (!ok) {
      error = "accessor " + std::to_string(accessor) + " reaches past its buffer";
      return false;
    }
  }
  if (acc.sparse.isSparse && acc.sparse.count > 0) {
    const size_t n = static_cast<size_t>(acc.sparse.count);
    if (n > acc.count) {
      error = "sparse accessor " + std::to_string(accessor) + " is malformed";
      return false;
    }
    std::vector<double> idx(n), vals(n * comps);
    // These offsets are signed, so they are tested before the cast, which would turn a negative
    // one into a huge size. Indices are read unnormalized, since they are row numbers.
    bool ok = acc.sparse.indices.byteOffset >= 0 && acc.sparse.values.byteOffset >= 0 &&
              read_elements(model, acc.sparse.indices.bufferView, static_cast<size_t>(acc.sparse.indices.byteOffset), n, 1,
                            acc.sparse.indices.componentType, false, 0, idx.data()) &&
              read_elements(model, acc.sparse.values.bufferView, static_cast<size_t>(acc.sparse.values.byteOffset), n,
                            components, acc.componentType, acc.normalized, 0, vals.data());
    if (!ok) {
      error = "sparse accessor " + std::to_string(accessor) + " reaches past its buffer";
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      double at = idx[i];
      // Written as a negation so that NaN, which a float index could hold, is refused too.
      if (!(at >= 0.0) || at >= static_cast<double>(acc.count)) {
        error = "sparse accessor " + std::to_string(accessor) + " has an index out of range";
        return false;
      }
      const size_t row = static_cast<size_t>(at);
      // When an index repeats, the later substitution wins.
      for (size_t c = 0; c < comps; ++c) out[row * comps + c] = vals[i * comps + c];
    }
  }
  return true;
}

}  // namespace vr::gltf
