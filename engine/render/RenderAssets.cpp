// Loaders of the rendering asset kinds written as JSON under data/assets:
//
//   {"kind": "Material", "shader": "Standard", "color": [1, 1, 1], "renderQueue": 2000,
//    "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": "#FF8800"},
//    "vectors": {"_Wind": [1, 0, 0, 0]},
//    "textures": {"_MainTex": "Textures/Bark", "_BumpMap": {"texture": "Textures/BarkN",
//                 "offset": [0, 0], "scale": [2, 2]}},
//    "keywords": ["_EMISSION"]}
//   {"kind": "Texture2D", "width": 4, "height": 4, "format": "RGBA32", "mipmap": true, "linear": false,
//    "filterMode": "Bilinear", "wrapMode": "Repeat", "fill": [1, 0, 0], "pixels": [[r, g, b, a], ...]}
//    ("pixels": width x height colours, rows from the bottom; "fill" paints first, then "pattern",
//    knitted, woven or stitched cloth as TexturePattern.h describes)
//   {"kind": "Texture2DArray", "width": 4, "height": 4, "depth": 3, "format": "RGBA32", "mipmap": true,
//    "slices": [{"fill": [1, 0, 0]}, {"pixels": [...]}]}
//   {"kind": "RenderTexture", "width": 256, "height": 256, "depth": 0, "format": "Default",
//    "readWrite": "Linear", "useDynamicScale": false}
//   a ".png" file: a Texture2D of the picture's size whose pixels stay in the file (only its header
//    is read here; the window decodes it when drawing), bilinear, mipmapped, clamped at its edges
//   {"kind": "Mesh", "vertices": [[x, y, z], ...], "normals": [...], "uv": [[u, v], ...], "uv2": [...],
//    "triangles": [0, 1, 2, ...], "boneWeights": [{"bones": [0, 1, 0, 0], "weights": [0.5, 0.5, 0, 0]}],
//    "bindposes": [[16 numbers, row by row], ...]}
//
// A field of the wrong type logs one error naming the file and field and keeps its default; a
// missing or bad size fails the asset.

#include "engine/render/RenderAssets.h"

#include "engine/assets/Assets.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/AssetFieldReader.h"
#include "engine/render/Material.h"
#include "engine/render/PngHeader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"
#include "engine/render/TexturePattern.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

// A positive size field; false with `error` set when it is missing or not a positive integer.
bool ReadSize(const DataValue& data, const char* key, int& out, std::string& error) {
    DataValue given;
    // Sizes beyond an int are no size either (nlohmann's get<int> would have wrapped them).
    if (!data.Find(key, given) || !detail::IsWhole(given.type()) ||
        (given.type() == detail::JsonType::Int ? given.AsInt() < 1 : given.AsUnsigned() < 1) ||
        (given.type() == detail::JsonType::Unsigned && given.AsUnsigned() > static_cast<std::uint64_t>(INT32_MAX))) {
        error = fmt::format("field '{}': expected a positive integer", key);
        return false;
    }
    out = static_cast<int>(given.AsUnsigned());
    return true;
}

// "fill" then "pixels" of one image level.
void ReadPixels(const DataValue& data, AssetFieldReader& reader, int width, int height,
                std::vector<Color>& out) {
    Color fill = Color::Clear;
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    if (data.Contains("fill") && reader.Read(data, "fill", fill))
        std::fill(out.begin(), out.end(), fill);
    TexturePattern::PaintAll(data, reader, width, height, out);
    if (!data.Contains("pixels"))
        return;
    std::vector<Color> pixels;
    if (!reader.Read(data, "pixels", pixels))
        return;
    if (pixels.size() != out.size()) {
        reader.field = "pixels";
        reader.Error(
            fmt::format("expected {} colours ({} x {}), got {}", out.size(), width, height, pixels.size()));
        return;
    }
    out = std::move(pixels);
}

/// How a texture's pixels are stored, as its record gives it.
struct TextureLayout {
    TextureFormat format = TextureFormat::RGBA32;
    bool mipmap = true;
    bool linear = false;
};

TextureLayout ReadLayout(const DataValue& data, AssetFieldReader& reader) {
    TextureLayout layout;
    reader.Read(data, "format", layout.format);
    reader.Read(data, "mipmap", layout.mipmap);
    reader.Read(data, "linear", layout.linear);
    return layout;
}

void ReadSampling(const DataValue& data, AssetFieldReader& reader, Texture& texture) {
    reader.Read(data, "filterMode", texture.filterMode);
    reader.Read(data, "wrapMode", texture.wrapMode);
    reader.Read(data, "anisoLevel", texture.anisoLevel);
}

std::shared_ptr<Asset> LoadTexture2D(const DataValue& data, const AssetSource& source, std::string& error) {
    int width = 0, height = 0;
    if (!ReadSize(data, "width", width, error) || !ReadSize(data, "height", height, error))
        return nullptr;
    AssetFieldReader reader(source.filePath);
    const TextureLayout layout = ReadLayout(data, reader);
    auto texture = std::make_shared<Texture2D>(width, height, layout.format, layout.mipmap, layout.linear);
    ReadSampling(data, reader, *texture);
    if (!data.Contains("pixels")) {
        // A fill and patterns are read and checked now, and painted when something first reads the
        // texture: headless, most cloth is never looked at.
        Color fill = Color::Clear;
        if (Color read = fill; data.Contains("fill") && reader.Read(data, "fill", read))
            fill = read;
        texture->PaintLater([width, height, fill, layers = TexturePattern::Read(data, reader)] {
            std::vector<Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
            TexturePattern::Paint(layers, width, height, pixels);
            return pixels;
        });
        return texture;
    }
    std::vector<Color> pixels;
    ReadPixels(data, reader, width, height, pixels);
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<Asset> LoadPngTexture(const AssetSource& source, std::string& error) {
    PngInfo info;
    if (!ReadPngFile(source.filePath, info, error))
        return nullptr;
    auto texture = Texture2D::FromPictureFile(info.width, info.height, info.HasAlpha(), source.filePath);
    // Pictures are drawn whole (icons, buttons, cursors): repeating would bleed the far edge in.
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

std::shared_ptr<Asset> LoadTextureArray(const DataValue& data, const AssetSource& source, std::string& error) {
    int width = 0, height = 0, depth = 0;
    if (!ReadSize(data, "width", width, error) || !ReadSize(data, "height", height, error) ||
        !ReadSize(data, "depth", depth, error))
        return nullptr;
    AssetFieldReader reader(source.filePath);
    const TextureLayout layout = ReadLayout(data, reader);
    auto texture =
        std::make_shared<Texture2DArray>(width, height, depth, layout.format, layout.mipmap, layout.linear);
    ReadSampling(data, reader, *texture);
    if (DataValue slices; data.Find("slices", slices)) {
        if (!slices.IsArray() || slices.size() > static_cast<size_t>(depth)) {
            reader.field = "slices";
            reader.Error(fmt::format("expected an array of at most {} slices", depth));
        } else {
            int slice = 0;
            slices.ForEachItem([&](const DataValue& item) {
                std::vector<Color> pixels;
                ReadPixels(item, reader, width, height, pixels);
                texture->SetPixels(pixels, slice++);
            });
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Asset> LoadRenderTexture(const DataValue& data, const AssetSource& source, std::string& error) {
    int width = 0, height = 0;
    if (!ReadSize(data, "width", width, error) || !ReadSize(data, "height", height, error))
        return nullptr;
    AssetFieldReader reader(source.filePath);
    int depth = 24;
    RenderTextureFormat format = RenderTextureFormat::Default;
    RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default;
    reader.Read(data, "depth", depth);
    reader.Read(data, "format", format);
    reader.Read(data, "readWrite", readWrite);
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format, readWrite);
    reader.Read(data, "useDynamicScale", texture->useDynamicScale);
    ReadSampling(data, reader, *texture);
    return texture;
}

// Reads every entry of an object-valued field as a T and hands it to `apply`.
template <class T, class F>
void ReadEach(const DataValue* found, const char* key, AssetFieldReader& reader, F&& apply) {
    if (!found)
        return;
    const DataValue& entries = *found;
    if (!entries.IsObject()) {
        reader.field = key;
        reader.Error("expected an object of property names");
        return;
    }
    entries.ForEachMember([&](std::string_view name, const DataValue& entry) {
        reader.field = std::string(key) + "." + std::string(name);
        T value{};
        if (FieldCodec<T>::Read(entry, value, reader))
            apply(std::string(name), value);
    });
}

std::shared_ptr<Asset> LoadMaterial(const DataValue& data, const AssetSource& source, std::string&) {
    AssetFieldReader reader(source.filePath);
    // Every key of the record in one walk; read in this order, so faults are logged as before.
    static constexpr std::string_view kKeys[] = {"shader", "color",   "renderQueue", "floats",
                                                 "colors", "vectors", "textures",    "keywords"};
    const RecordMembers members(data, kKeys);
    std::string shader = "Standard";
    reader.Read(members.Get(0), "shader", shader);
    auto material = std::make_shared<Material>(shader);
    Color color = Color::White;
    if (reader.Read(members.Get(1), "color", color))
        material->SetColor(color);
    reader.Read(members.Get(2), "renderQueue", material->renderQueue);
    ReadEach<float>(members.Get(3), "floats", reader,
                    [&](const std::string& k, float v) { material->SetFloat(k, v); });
    ReadEach<Color>(members.Get(4), "colors", reader,
                    [&](const std::string& k, const Color& v) { material->SetColor(k, v); });
    ReadEach<Vector4>(members.Get(5), "vectors", reader,
                      [&](const std::string& k, const Vector4& v) { material->SetVector(k, v); });
    const DataValue* found = members.Get(6);
    const bool hasTextures = found != nullptr;
    const DataValue textures = hasTextures ? *found : DataValue();
    if (hasTextures && textures.IsObject()) {
        textures.ForEachMember([&](std::string_view key, const DataValue& value) {
            const std::string name(key);
            reader.field = "textures." + name;
            DataValue path = value;
            if (DataValue given; value.IsObject() && value.Find("texture", given))
                path = given;
            std::shared_ptr<Texture> texture;
            if (FieldCodec<std::shared_ptr<Texture>>::Read(path, texture, reader))
                material->SetTexture(name, texture);
            if (value.IsObject()) {
                Vector2 offset(0.0f), scale(1.0f);
                if (reader.Read(value, "offset", offset))
                    material->SetTextureOffset(name, offset);
                if (reader.Read(value, "scale", scale))
                    material->SetTextureScale(name, scale);
            }
        });
    } else if (hasTextures) {
        reader.field = "textures";
        reader.Error("expected an object of property names");
    }
    std::vector<std::string> keywords;
    if (reader.Read(members.Get(7), "keywords", keywords))
        for (const std::string& k : keywords)
            material->EnableKeyword(k);
    return material;
}

struct BoneWeightData {
    std::array<int, 4> bones{};
    std::array<float, 4> weights{};
    static void Reflect(StructBuilder<BoneWeightData>& s) {
        ENGINE_STRUCT_FIELD(bones);
        ENGINE_STRUCT_FIELD(weights);
    }
};

// A mesh's lists are long (a skinned mesh has a weight for each vertex): each item is read straight
// when it is well formed, as the field readers would read it, without their bookkeeping of where
// they are. Any item they would report makes the whole list theirs to read, so a fault is logged
// as always.
bool FloatStraight(const DataValue& v, float& out) {
    if (!detail::IsNumber(v.type()))
        return false;
    const double d = v.AsNumber();
    if (!(std::abs(d) <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool IntStraight(const DataValue& v, int& out) {
    const detail::JsonType type = v.type();
    if (type == detail::JsonType::Unsigned && v.AsUnsigned() <= static_cast<std::uint64_t>(INT32_MAX))
        out = static_cast<int>(v.AsUnsigned());
    else if (type == detail::JsonType::Int && v.AsInt() >= INT32_MIN)
        out = static_cast<int>(v.AsInt());
    else
        return false; // a whole number written with a point, one beyond an int: the readers' to tell
    return true;
}

/// Exactly N numbers (a vector), or at most N (`upTo`, a fixed-size array, the rest left 0).
template <class T, std::size_t N, class ReadNumber>
bool NumbersStraight(const DataValue& list, T* out, bool upTo, ReadNumber readNumber) {
    if (!list.IsArray())
        return false;
    std::size_t n = 0;
    bool ok = true;
    list.ForEachItem([&](const DataValue& item) { ok = ok && n < N && readNumber(item, out[n++]); });
    return ok && (upTo || n == N);
}

/// N numbers that each fit a float, read in one walk of the array (the numbers as AsNumber gives
/// them, so each float is the one FloatStraight makes).
template <std::size_t N>
bool FloatsStraight(const DataValue& list, float* out) {
    double read[N];
    if (!list.ReadNumbers(read, N))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!(std::abs(read[i]) <= std::numeric_limits<float>::max()))
            return false;
        out[i] = static_cast<float>(read[i]);
    }
    return true;
}

template <glm::length_t N>
bool VectorStraight(const DataValue& v, glm::vec<N, float, glm::defaultp>& out) {
    return FloatsStraight<N>(v, &out.x);
}

bool BoneWeightStraight(const DataValue& item, BoneWeight& out) {
    if (!item.IsObject())
        return false;
    BoneWeightData w;
    bool ok = true;
    item.ForEachMemberAsWritten([&](std::string_view key, const DataValue& value) {
        if (key == "bones") {
            w.bones = {}; // a key given twice: only its last list counts
            ok = ok && NumbersStraight<int, 4>(value, w.bones.data(), true, IntStraight);
        } else if (key == "weights") {
            // Mostly all four written: one walk; fewer are read item by item, from zeros again.
            if (!FloatsStraight<4>(value, w.weights.data())) {
                w.weights = {};
                ok = ok && NumbersStraight<float, 4>(value, w.weights.data(), true, FloatStraight);
            }
        } else {
            ok = false;
        }
    });
    out = {w.bones[0], w.bones[1], w.bones[2], w.bones[3], w.weights[0], w.weights[1], w.weights[2], w.weights[3]};
    return ok;
}

/// The list at `key` into `out` straight; false when it is not there or an item is not well formed.
template <class T, class ReadItem>
bool ListStraight(const DataValue& list, std::vector<T>& out, ReadItem readItem) {
    if (!list.IsArray())
        return false;
    out.resize(list.size());
    std::size_t i = 0;
    bool ok = true;
    list.ForEachItem([&](const DataValue& item) {
        ok = ok && readItem(item, out[i]);
        ++i;
    });
    return ok;
}

/// Reads the list at `key` as `reader.Read` does: true with the list, or when there is none (an
/// empty list); false after the error of a fault.
template <class T, class ReadItem>
bool ReadList(const DataValue& data, const char* key, AssetFieldReader& reader, std::vector<T>& out,
              ReadItem readItem) {
    DataValue list;
    if (!data.Find(key, list))
        return true;
    if (ListStraight(list, out, readItem))
        return true;
    out.clear();
    return reader.Read(data, key, out);
}

std::shared_ptr<Asset> LoadMesh(const DataValue& data, const AssetSource& source, std::string&) {
    AssetFieldReader reader(source.filePath);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(source.path);
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv, uv2;
    std::vector<int> triangles;
    std::vector<BoneWeightData> weights;
    std::vector<BoneWeight> straight;
    std::vector<std::array<float, 16>> poses;
    if (ReadList(data, "vertices", reader, vertices, VectorStraight<3>))
        mesh->SetVertices(std::move(vertices));
    if (ReadList(data, "normals", reader, normals, VectorStraight<3>))
        mesh->SetNormals(std::move(normals));
    if (ReadList(data, "uv", reader, uv, VectorStraight<2>))
        mesh->SetUV(std::move(uv));
    if (ReadList(data, "uv2", reader, uv2, VectorStraight<2>))
        mesh->SetUV2(std::move(uv2));
    if (ReadList(data, "triangles", reader, triangles, IntStraight))
        mesh->SetTriangles(std::move(triangles));
    if (DataValue list; data.Find("boneWeights", list) && ListStraight(list, straight, BoneWeightStraight)) {
        mesh->SetBoneWeights(std::move(straight));
    } else if (reader.Read(data, "boneWeights", weights)) {
        std::vector<BoneWeight> out;
        for (const BoneWeightData& w : weights)
            out.push_back({w.bones[0], w.bones[1], w.bones[2], w.bones[3], w.weights[0], w.weights[1],
                           w.weights[2], w.weights[3]});
        mesh->SetBoneWeights(std::move(out));
    }
    if (reader.Read(data, "bindposes", poses)) {
        std::vector<Matrix4x4> out;
        for (const auto& p : poses) {
            Matrix4x4 m(1.0f);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    m[col][row] = p[static_cast<size_t>(row * 4 + col)];
            out.push_back(m);
        }
        mesh->SetBindposes(std::move(out));
    }
    return mesh;
}

} // namespace

void RegisterRenderAssets() {
    AssetCache::RegisterDataKind("Material", LoadMaterial);
    AssetCache::RegisterDataKind("Texture2D", LoadTexture2D);
    AssetCache::RegisterExtension(".png", LoadPngTexture);
    AssetCache::RegisterDataKind("Texture2DArray", LoadTextureArray);
    AssetCache::RegisterDataKind("RenderTexture", LoadRenderTexture);
    AssetCache::RegisterDataKind("Mesh", LoadMesh);
}

} // namespace engine
