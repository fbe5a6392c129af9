// TZIV: the player control hosted by the main window, driven only by dispatch id; the ids and the
// class are the control's own (ziv_ids.h).
#pragma once

#include <functional>
#include <string>

#include "ole_control.h"
#include "ziv_ids.h"

namespace zentavo {

class TZIV : public tk::TOleControl {
    TK_CLASS(TZIV)
public:
    explicit TZIV(tk::TComponent* owner);  // EOleSysError when the control is not registered

    void SetURL(const std::wstring& url) { SetWideStringProp(ziv::kUrl, url); }
    std::wstring URL() { return GetWideStringProp(ziv::kUrl); }
    int State() { return GetIntegerProp(ziv::kState); }
    bool FullScreen() { return GetWordBoolProp(ziv::kFullScreen); }
    void SetFullScreen(bool v) { SetWordBoolProp(ziv::kFullScreen, v); }
    bool Mute() { return GetWordBoolProp(ziv::kMute); }
    void SetMute(bool v) { SetWordBoolProp(ziv::kMute, v); }
    std::wstring ChannelName() { return GetWideStringProp(ziv::kChannelName); }
    bool ShowP2PInfo() { return GetWordBoolProp(ziv::kShowP2PInfo); }
    void SetShowP2PInfo(bool v) { SetWordBoolProp(ziv::kShowP2PInfo, v); }
    bool ShowPlayControl() { return GetWordBoolProp(ziv::kShowPlayControl); }
    void SetShowPlayControl(bool v) { SetWordBoolProp(ziv::kShowPlayControl, v); }

    void Play() { CallMethod(ziv::kPlay); }
    void Pause() { CallMethod(ziv::kPause); }
    void Stop() { CallMethod(ziv::kStop); }
    void OpenMediaFile(const std::wstring& path) { CallMethod(ziv::kOpenMediaFile, path); }

    std::function<void(tk::TObject* sender, int nState)> OnStateChange;
    tk::TNotifyEvent OnClosePlayer;

    void InvokeEvent(DISPID id, DISPPARAMS* params) override;
};

}  // namespace zentavo
