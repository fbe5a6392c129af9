/*
 * Keeps the program's single manager and its factory in function-local statics, so both exist on
 * first use whatever the order of static initialization. EnsureSkinManager builds the manager
 * lazily and falls back to a NullSkinManager when no factory is set.
 */
#include "skin_manager_seam.h"

#include "skin_data.h"

namespace skin {
namespace {

std::unique_ptr<ISkinManager>& Manager() {
    static std::unique_ptr<ISkinManager> manager;
    return manager;
}

SkinManagerFactory& Factory() {
    static SkinManagerFactory factory;
    return factory;
}

}  // namespace

ISkinManager* SkinManager() {
    return Manager().get();
}

ISkinManager& EnsureSkinManager() {
    // The factory is read only while no manager exists, so a factory set later takes effect only
    // after ResetSkinManager has freed the current manager.
    if (!Manager()) Manager() = Factory() ? Factory()() : std::make_unique<NullSkinManager>();
    return *Manager();
}

SkinManagerFactory SetSkinManagerFactory(SkinManagerFactory factory) {
    SkinManagerFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

void ResetSkinManager() {
    Manager().reset();
}

void NullSkinManager::RegisterSkinData(TSkinData* data) {
    registered_.Add(data);
}

void NullSkinManager::UnregisterSkinData(TSkinData* data) {
    registered_.Remove(data);
    if (pending_ == data) pending_ = nullptr;
}

}  // namespace skin
