/*
 * Runs Playback's state machine. Every command goes through SetState, which raises one StateChange
 * only when the state really changes, so a repeated command raises nothing. Open and Play reach
 * Connect, which enters state 3; ConnectElapsed or StreamStarted then moves 3 to 2. Stop always
 * adds ClosePlayer.
 */
#include "playback.h"

#include "channel_name.h"

namespace ziv {

Events Playback::SetState(int state) {
    if (state == state_) return {};
    state_ = state;
    return {PlaybackEvent{EventKind::StateChange, state}};
}

// In fetch mode an address gets no pending delay and waits for StreamStarted, while a media file
// keeps the delay even in fetch mode.
Events Playback::Connect() {
    // A URL naming "stall" never finishes connecting: it stands for a channel without a stream.
    // A fetched stream finishes when it starts.
    connectPending_ = url_.find(L"stall") == std::wstring::npos && !(fetchMode_ && !isFile_);
    return SetState(3);
}

Events Playback::PutUrl(const std::wstring& url) {
    return Open(url, false, ChannelNameFromUrl);
}

Events Playback::OpenMediaFile(const std::wstring& path) {
    return Open(path, true, ChannelNameFromFile);
}

Events Playback::Open(const std::wstring& source, bool isFile, std::wstring (*channelNameOf)(const std::wstring&)) {
    if (source.empty()) return Stop();
    url_ = source;
    isFile_ = isFile;
    channelName_ = channelNameOf(source);
    return Connect();
}

Events Playback::StreamStarted() {
    return state_ == 3 && WantsStream() ? SetState(2) : Events{};
}

Events Playback::StreamEnded() {
    return state_ == 2 && WantsStream() ? SetState(3) : Events{};
}

Events Playback::ConnectElapsed() {
    if (!connectPending_) return {};
    connectPending_ = false;
    return state_ == 3 ? SetState(2) : Events{};
}

Events Playback::Play() {
    if (state_ == 1) return SetState(2);
    if (state_ == 0 && !url_.empty()) return Connect();
    return {};
}

Events Playback::Pause() {
    return state_ == 2 ? SetState(1) : Events{};
}

// ClosePlayer is appended even when the state was already 0, in which case it is the only event.
Events Playback::Stop() {
    connectPending_ = false;
    Events events = SetState(0);
    events.push_back(PlaybackEvent{EventKind::ClosePlayer, 0});
    return events;
}

}  // namespace ziv
