// Support for the image output and input tests: a fresh folder per test, the files in it, the bytes a
// byte road returns, and the description of a failed call.
#pragma once
#include "PainterFixture.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The bytes of an ImageBytes result, after checking its shape: VT_ARRAY | VT_UI1, one dimension,
// lower bound 0.
inline std::vector<uint8_t> BytesOf(const VARIANT& v) {
    EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1);
    if (v.vt != (VT_ARRAY | VT_UI1) || v.parray == nullptr) return {};
    EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
    LONG low = -1;
    SafeArrayGetLBound(v.parray, 1, &low);
    EXPECT_EQ(low, 0);
    const auto* data = static_cast<const uint8_t*>(v.parray->pvData);
    return std::vector<uint8_t>(data, data + v.parray->rgsabound[0].cElements);
}

inline std::vector<uint8_t> BmpOf(IPainter* p) {
    OleVariant result;
    EXPECT_EQ(p->Get_Bmp(&result), S_OK);
    return BytesOf(result.Get());
}

inline std::vector<uint8_t> JpgOf(IPainter* p, int32_t quality) {
    OleVariant result;
    EXPECT_EQ(p->Get_Jpg(quality, &result), S_OK);
    return BytesOf(result.Get());
}

// The description of the failure a call just returned, asserting E_UNEXPECTED.
inline std::string FailureOf(HRESULT status) {
    EXPECT_EQ(status, E_UNEXPECTED);
    const auto record = TakeErrorRecord();
    return record ? record->Description : std::string("(no error record)");
}

inline uint32_t LittleEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
inline uint16_t BmpBitsPerPixel(const std::vector<uint8_t>& bmp) { return uint16_t(bmp.at(28) | bmp.at(29) << 8); }

// A new empty folder for the test, removed afterwards. The picture loader's formats are those the
// library's start-up registered.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  ("vt-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(FFolder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(FFolder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (std::filesystem::path(FFolder) / name).string(); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in the folder, to see that nothing was left behind.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FFolder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    static HRESULT Save(IPainter* p, const std::string& name, int32_t param = 0) {
        return p->SaveToFile(OleString(name).Get(), param);
    }
    static HRESULT Load(IPainter* p, const std::string& name) { return p->LoadFromFile(OleString(name).Get()); }

    std::string FFolder;
};
