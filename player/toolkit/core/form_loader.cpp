/*
 * Implements the loader phases. The constructor marks the root and Adopt marks each new component.
 * ReadBinaryProperties gives each component its own resource reader for DefineProperties. Finish,
 * or the destructor if Finish never ran, clears the flags.
 */
#include "form_loader.h"

#include "streams.h"
#include "text_convert.h"

namespace tk {
namespace {
class ResourceReader : public TFiler {
public:
    ResourceReader(const std::string& prefix, const BinaryResourceFinder& finder) : prefix_(prefix), finder_(finder) {}

    // Only the read callback is used; a missing finder or a missing resource leaves the property
    // at its default.
    void DefineBinaryProperty(const std::wstring& name, StreamProc read, StreamProc, bool) override {
        if (!read || !finder_) return;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!finder_(prefix_ + WideToUtf8(AsciiUpperCase(name)), data, size)) return;
        TBoundedStream stream(data, size);
        read(stream);
    }

private:
    std::string prefix_;
    // Held by reference, so the reader must not outlive the loader whose finder it uses.
    const BinaryResourceFinder& finder_;
};
}  // namespace

FormLoader::FormLoader(TComponent& root, BinaryResourceFinder finder) : root_(root), finder_(std::move(finder)) {
    root_.SetLoadingState(csLoading | csReading);
    created_.push_back(&root_);
}

FormLoader::~FormLoader() {
    // A constructor that threw leaves no component marked as still being read.
    if (!finished_)
        for (TComponent* c : created_) c->ClearLoadingState(csLoading | csReading);
}

void FormLoader::Adopt(TComponent* component, const std::wstring& name) {
    component->SetName(name);
    component->SetLoadingState(csLoading | csReading);
    created_.push_back(component);
}

void FormLoader::ReadBinaryProperties() {
    std::string rootClass = WideToUtf8(AsciiUpperCase(root_.ClassName()));
    for (TComponent* c : created_) {
        std::string prefix = rootClass + "_";
        // Example: a root of class TMainForm and a component Logo give the prefix
        // "TMAINFORM_LOGO_", while the root's own properties use "TMAINFORM_".
        if (c != &root_) prefix += WideToUtf8(AsciiUpperCase(c->Name())) + "_";
        ResourceReader reader(prefix, finder_);
        c->DefineProperties(reader);
    }
}

void FormLoader::Finish() {
    // csReading is cleared on every component before any Loaded runs, so no Loaded sees a
    // component still marked as reading.
    for (TComponent* c : created_) c->ClearLoadingState(csReading);
    finished_ = true;
    for (TComponent* c : created_) c->Loaded();
}

}  // namespace tk
