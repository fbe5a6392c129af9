/*
 * Tries one update server per worker thread, and on failure starts a new thread for the next
 * server. PlayerUpdateEnvironment adapts the settings file, the downloaded description and
 * database files, and the main window to the UpdateEnvironment interface that RunUpdateAttempt
 * drives. UpdateServerIndex is the position in the server list shared by the chain of threads: a
 * failed thread advances it before it creates its successor. EndUpdatingForClose closes the gate,
 * then removes the temporary description and download files.
 */
#include "update_thread.h"

#include <windows.h>

#include <memory>

#include "channel_database.h"
#include "close_gate.h"
#include "code_page.h"
#include "ini_file.h"
#include "main_form.h"
#include "player_paths.h"
#include "player_texts.h"
#include "update_attempt.h"
#include "update_description.h"

namespace zentavo {

// Holds the most recently created thread of the chain; each failing thread replaces it with its
// successor.
shenjixc* UpdateThread = nullptr;
// Index of the server the current attempt uses, read by Execute and advanced after a failure.
int UpdateServerIndex = 0;

TK_CLASS_INFO(shenjixc, tk::TThread)

namespace {
// The player's files in "vororur" and its main window, for one attempt on the update thread.
class PlayerUpdateEnvironment : public UpdateEnvironment {
public:
    // All four paths are fixed files under PlayerFileW. The description file is opened only after
    // it has been downloaded.
    explicit PlayerUpdateEnvironment(TForm1* form)
        : form_(form),
          settings_(PlayerFileW(L"zhuce.ini")),
          descriptionPath_(PlayerFileW(L"up.ini")),
          downloadPath_(PlayerFileW(L"linshi.xml")),
          databasePath_(PlayerFileW(L"bfsjk.xml")) {}

    std::vector<std::wstring> SettingsKeys(const std::wstring& section) override {
        return settings_.ReadSection(section);
    }
    std::wstring SettingsValue(const std::wstring& section, const std::wstring& key) override {
        return settings_.ReadString(section, key, L"");
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override {
        settings_.WriteString(section, key, value);
    }
    void ReplaceServerList(const ServerList& servers, const std::wstring& date) override {
        // The old section is erased first, so servers missing from the new list do not remain. The
        // date is written inside the same UnlessClosing call.
        UnlessClosing([&] {
            settings_.EraseSection(update_keys::kServers);
            for (const auto& entry : servers) settings_.WriteString(update_keys::kServers, entry.first, entry.second);
            settings_.WriteString(update_keys::kServerDate, update_keys::kDate, date);
        });
    }

    bool DownloadDescription(const std::wstring& url) override {
        if (!form_->DownloadFile(url, descriptionPath_)) return false;
        // description_ is set only after a successful download. The Description* methods below
        // dereference it, so they may only be called after this method returns true.
        description_ = std::make_unique<tk::TIniFile>(descriptionPath_);
        return true;
    }
    bool DescriptionHasSection(const std::wstring& section) override { return description_->SectionExists(section); }
    std::vector<std::wstring> DescriptionKeys(const std::wstring& section) override {
        return description_->ReadSection(section);
    }
    std::wstring DescriptionValue(const std::wstring& section, const std::wstring& key) override {
        return description_->ReadString(section, key, L"");
    }

    bool DownloadDatabase(const std::wstring& url) override {
        // Any file left by an earlier attempt is removed before the download starts.
        DeleteFileW(downloadPath_.c_str());
        return form_->DownloadFile(url, downloadPath_);
    }
    bool DownloadedDatabaseIsValid() override { return IsChannelDatabaseFile(downloadPath_); }
    bool ReplaceDatabase() override {
        // MOVEFILE_REPLACE_EXISTING overwrites the old database. MOVEFILE_WRITE_THROUGH makes the
        // call return only after the move has reached the disk.
        return MoveFileExW(downloadPath_.c_str(), databasePath_.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    void DiscardDownloadedDatabase() override { DeleteFileW(downloadPath_.c_str()); }
    void DatabaseReplaced() override {
        // The pointer is copied so that the lambda captures it rather than this.
        TForm1* form = form_;
        // The panel changes run on the GUI thread through Synchronize; the tree itself is reloaded
        // later, by the timer.
        tk::TThread::Synchronize([form] {
            form->Panel5->Show();
            form->TreeView1->Hide();
            form->SetPanelText(0, kUpdatingListWait);
        });
        form->ReloadPending = 1;  // Timer2Timer reloads the tree on the GUI thread
    }

    std::string ComparableBytes(const std::wstring& text) override {
        // Hands RunUpdateAttempt the text as bytes in the GBK code page, for comparing.
        return tk::WideToCodePage(text, tk::kGbkCodePage);
    }

private:
    TForm1* form_;
    tk::TIniFile settings_;
    std::unique_ptr<tk::TIniFile> description_;
    std::wstring descriptionPath_, downloadPath_, databasePath_;
};
}  // namespace

// Started only once the object is complete, so Execute never runs on a half-built thread.
shenjixc::shenjixc() : TThread(true, true) {
    Start();
}

void shenjixc::Execute() {
    // RunUpdateAttempt fills serverCount. If Form1 is null, it stays 0, and NextServerIndex then
    // returns -1 for any index, so no successor is started.
    std::size_t serverCount = 0;
    bool delivered = false;
    try {
        if (Form1 != nullptr) {
            PlayerUpdateEnvironment environment(Form1);
            delivered = RunUpdateAttempt(environment, UpdateServerIndex, serverCount);
        }
    } catch (...) {
        delivered = false;
    }
    // The description file is removed after every attempt, once the environment and its ini object
    // have gone out of scope.
    DeleteFileW(PlayerFileW(L"up.ini").c_str());
    if (delivered || PlayerClosing()) return;
    int next = NextServerIndex(UpdateServerIndex, serverCount);
    if (next < 0) return;
    // Example: index 0 with 3 servers stores 1 and starts a thread for server 1. After server 2
    // fails, NextServerIndex gives -1 and the chain stops.
    UpdateServerIndex = next;
    try {
        // The new thread starts itself in its constructor, and this thread then returns.
        UpdateThread = new shenjixc();
    } catch (...) {
        // Without a thread for the next server the update check ends here.
    }
}

void EndUpdatingForClose() {
    CloseGate();
    for (const wchar_t* name : {L"up.ini", L"linshi.xml"}) {
        const std::wstring path = PlayerFileW(name);
        // The update thread may be reading the file for a moment (the profile API holds it
        // open without letting it be deleted); a download's own file is deleted at once.
        for (int attempt = 0; attempt < 20 && !DeleteFileW(path.c_str()); ++attempt) {
            // A missing file or path ends the retries at once. Other failures are retried every 10
            // ms, up to 20 times (about 200 ms) per file.
            if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) break;
            Sleep(10);
        }
    }
}

}  // namespace zentavo
