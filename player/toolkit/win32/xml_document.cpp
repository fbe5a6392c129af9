/*
 * Wraps the MSXML 3 DOM in two types: XmlNode, a reference-counted handle on one node, and
 * TXMLDocument, a component that owns the parser document and creates it on first use through
 * Document(). Loading reads the file's bytes, decodes them to UTF-16 itself, records the declared
 * encoding and version, and then parses. After a successful parse, RestoreDeclaration puts that
 * encoding back into the declaration node. Saving rebuilds the declaration from the remembered
 * fields, encodes the body with the matching code page, and replaces the target through a
 * temporary file. All failures surface as EXMLDocError.
 */
#include "xml_document.h"

#include <vector>

#include "code_page.h"
#include "exceptions.h"
#include "text_convert.h"
#include "xml_text.h"

// Missing from mingw's import libraries (msxml2.h declares them without values).
extern "C" const IID IID_IXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
extern "C" const CLSID CLSID_DOMDocument30 = {
    0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};

namespace tk {
namespace {
[[noreturn]] void Fail(const std::wstring& text) {
    throw EXMLDocError(text);
}

// The message names the operation and the failing HRESULT as a signed decimal number.
void Check(HRESULT result, const wchar_t* what) {
    if (FAILED(result)) Fail(std::wstring(what) + L": " + std::to_wstring(static_cast<long>(result)));
}

// Owns exactly one BSTR and frees it on destruction. Out() gives a getter the address to fill, and
// Text() copies by SysStringLen, so embedded null characters survive.
class Bstr {
public:
    explicit Bstr(const std::wstring& text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr() = default;
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* Out() { return &value_; }
    operator BSTR() const { return value_; }
    std::wstring Text() const {
        return value_ != nullptr ? std::wstring(value_, SysStringLen(value_)) : std::wstring();
    }

private:
    BSTR value_ = nullptr;
};

// Reads the whole file into memory. A file whose size cannot be queried, or that is 0x40000000
// bytes or larger, yields an empty vector rather than an error.
std::vector<char> ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(L"Cannot open " + path);
    std::vector<char> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file skips ReadFile. A short read counts as a failure, and the handle is closed
        // before Fail throws.
        if (!bytes.empty() &&
            (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())) {
            CloseHandle(file);
            Fail(L"Cannot read " + path);
        }
    }
    CloseHandle(file);
    return bytes;
}

// Two passes: the first call only measures, the second fills. MB_ERR_INVALID_CHARS makes any
// invalid byte sequence fail the measuring call with 0.
std::wstring Decode(const std::string& bytes, unsigned codePage) {
    if (bytes.empty()) return std::wstring();
    int length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0) Fail(L"The file holds bytes that are not valid in its encoding");
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        length);
    return text;
}

std::string Encode(const std::wstring& text, unsigned codePage) {
    if (text.empty()) return std::string();
    BOOL lossy = FALSE;
    bool utf8 = codePage == CP_UTF8;
    // For CP_UTF8, WideCharToMultiByte requires flags of 0 and a null used-default pointer. Only
    // other code pages get WC_NO_BEST_FIT_CHARS and the lossy check, so an unmappable character
    // raises instead of being replaced silently.
    int length = WideCharToMultiByte(codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0, nullptr, utf8 ? nullptr : &lossy);
    if (length <= 0 || lossy) Fail(L"The document holds characters its encoding cannot store");
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                        bytes.data(), length, nullptr, utf8 ? nullptr : &lossy);
    return bytes;
}
}  // namespace

// Does not AddRef: the caller's reference now belongs to the handle.
XmlNode::XmlNode(IXMLDOMNode* node) : node_(node) {}

XmlNode::XmlNode(const XmlNode& other) : node_(other.node_) {
    if (node_ != nullptr) node_->AddRef();
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
    // AddRef comes before Release, so assigning a handle to itself cannot drop the last reference.
    if (other.node_ != nullptr) other.node_->AddRef();
    if (node_ != nullptr) node_->Release();
    node_ = other.node_;
    return *this;
}

XmlNode::~XmlNode() {
    if (node_ != nullptr) node_->Release();
}

// Every accessor goes through here, which is how an empty handle raises EXMLDocError.
IXMLDOMNode* XmlNode::Require() const {
    if (node_ == nullptr) Fail(L"Node is empty");
    return node_;
}

std::wstring XmlNode::NodeName() const {
    Bstr name;
    Check(Require()->get_nodeName(name.Out()), L"nodeName");
    return name.Text();
}

DOMNodeType XmlNode::NodeType() const {
    DOMNodeType type = NODE_INVALID;
    Check(Require()->get_nodeType(&type), L"nodeType");
    return type;
}

std::wstring XmlNode::Text() const {
    Bstr text;
    Check(Require()->get_text(text.Out()), L"text");
    return text.Text();
}

void XmlNode::SetText(const std::wstring& text) {
    Check(Require()->put_text(Bstr(text)), L"text");
}

std::wstring XmlNode::Attribute(const std::wstring& name) const {
    IXMLDOMElement* element = nullptr;
    if (FAILED(Require()->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))))
        Fail(L"Not an element");
    VARIANT value;
    VariantInit(&value);
    // An absent attribute gives S_FALSE with a non-string variant, so the result stays empty. The
    // element is released before anything can throw.
    HRESULT hr = element->getAttribute(Bstr(name), &value);
    element->Release();
    std::wstring text;
    if (hr == S_OK && value.vt == VT_BSTR && value.bstrVal != nullptr)
        text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

void XmlNode::SetAttribute(const std::wstring& name, const std::wstring& value) {
    IXMLDOMElement* element = nullptr;
    if (FAILED(Require()->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))))
        Fail(L"Not an element");
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    HRESULT hr = element->setAttribute(Bstr(name), v);
    // VariantClear frees the BSTR allocated above. The element is released before Check, so a
    // failed setAttribute leaks nothing.
    VariantClear(&v);
    element->Release();
    Check(hr, L"setAttribute");
}

XmlNode XmlNode::FirstChild() const {
    IXMLDOMNode* child = nullptr;
    // With no child, MSXML returns S_FALSE and null; Check lets S_FALSE through, so the result is
    // an empty handle.
    Check(Require()->get_firstChild(&child), L"firstChild");
    return XmlNode(child);
}

XmlNode XmlNode::NextSibling() const {
    IXMLDOMNode* next = nullptr;
    Check(Require()->get_nextSibling(&next), L"nextSibling");
    return XmlNode(next);
}

int XmlNode::ChildCount() const {
    IXMLDOMNodeList* children = nullptr;
    Check(Require()->get_childNodes(&children), L"childNodes");
    long count = 0;
    HRESULT hr = children->get_length(&count);
    // The list is released before Check so a failing get_length does not leak it.
    children->Release();
    Check(hr, L"length");
    return static_cast<int>(count);
}

XmlNode XmlNode::Child(int index) const {
    IXMLDOMNodeList* children = nullptr;
    Check(Require()->get_childNodes(&children), L"childNodes");
    IXMLDOMNode* child = nullptr;
    HRESULT hr = children->get_item(index, &child);
    children->Release();
    // An out-of-range index yields S_FALSE with null, which is reported as an index error.
    if (hr != S_OK || child == nullptr) Fail(L"List index out of bounds (" + std::to_wstring(index) + L")");
    return XmlNode(child);
}

XmlNode XmlNode::FindChild(const std::wstring& name) const {
    for (XmlNode child = FirstChild(); !child.IsEmpty(); child = child.NextSibling())
        if (child.IsElement() && child.NodeName() == name) return child;
    return XmlNode();
}

XmlNode XmlNode::Child(const std::wstring& name) const {
    XmlNode child = FindChild(name);
    if (child.IsEmpty()) Fail(L"Node \"" + name + L"\" not found");
    return child;
}

XmlNode XmlNode::AddChild(const std::wstring& name) {
    IXMLDOMDocument* owner = nullptr;
    Check(Require()->get_ownerDocument(&owner), L"ownerDocument");
    // ownerDocument is null only for the document node, which is then queried for its own document
    // interface so elements can be added at top level.
    if (owner == nullptr) {  // the node is the document itself
        if (FAILED(node_->QueryInterface(IID_IXMLDOMDocument, reinterpret_cast<void**>(&owner))) || owner == nullptr)
            Fail(L"No document");
    }
    IXMLDOMElement* element = nullptr;
    HRESULT hr = owner->createElement(Bstr(name), &element);
    owner->Release();
    Check(hr, L"createElement");
    IXMLDOMNode* added = nullptr;
    hr = node_->appendChild(element, &added);
    element->Release();
    Check(hr, L"appendChild");
    // The returned handle holds the reference appendChild gave out, while the created element's
    // own reference is released above.
    return XmlNode(added);
}

void XmlNode::RemoveChild(const XmlNode& child) {
    IXMLDOMNode* removed = nullptr;
    Check(Require()->removeChild(child.Require(), &removed), L"removeChild");
    // Only the returned reference is dropped; the caller's child handle still holds its own
    // reference to the detached node.
    if (removed != nullptr) removed->Release();
}

XmlNode XmlNode::SelectSingleNode(const std::wstring& xpath) const {
    IXMLDOMNode* found = nullptr;
    // S_FALSE (no match) and error codes from a malformed XPath expression both give an empty
    // handle.
    if (Require()->selectSingleNode(Bstr(xpath), &found) != S_OK) return XmlNode();
    return XmlNode(found);
}

TK_CLASS_INFO(TXMLDocument, TComponent)

TXMLDocument::TXMLDocument(TComponent* owner) : TComponent(owner) {}

TXMLDocument::~TXMLDocument() {
    if (document_ != nullptr) document_->Release();
}

IXMLDOMDocument2* TXMLDocument::Document() {
    if (document_ != nullptr) return document_;
    // Created lazily on first use. It loads synchronously, does no validation, resolves no
    // externals and drops whitespace-only text, and XPath is set as its selection language.
    Check(CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                           reinterpret_cast<void**>(&document_)),
          L"Cannot create the XML parser");
    document_->put_async(VARIANT_FALSE);
    document_->put_validateOnParse(VARIANT_FALSE);
    document_->put_resolveExternals(VARIANT_FALSE);
    document_->put_preserveWhiteSpace(VARIANT_FALSE);
    VARIANT language;
    VariantInit(&language);
    language.vt = VT_BSTR;
    language.bstrVal = SysAllocString(L"XPath");
    HRESULT hr = document_->setProperty(Bstr(L"SelectionLanguage"), language);
    VariantClear(&language);
    Check(hr, L"SelectionLanguage");
    return document_;
}

void TXMLDocument::Parse(const std::wstring& text) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Document() creates the parser if needed, so the failure path below can read document_
    // directly.
    HRESULT hr = Document()->loadXML(Bstr(RemoveEncodingAttribute(text)), &ok);
    if (hr == S_OK && ok != VARIANT_FALSE) {
        RestoreDeclaration();
        active_ = true;
        return;
    }
    std::wstring reason = L"Invalid XML";
    IXMLDOMParseError* error = nullptr;
    // The parser's reason and line number replace the generic message when the parse error object
    // is available.
    if (SUCCEEDED(document_->get_parseError(&error)) && error != nullptr) {
        Bstr text;
        long line = 0;
        error->get_reason(text.Out());
        error->get_line(&line);
        reason = text.Text() + L" (line " + std::to_wstring(line) + L")";
        error->Release();
    }
    // The failed document object is kept, but Active() reports false.
    active_ = false;
    Fail(reason);
}

// The parser was given the text without its encoding; the declaration node gets the encoding
// back, so the document's own declaration names the file's encoding again. Best effort: a
// parser that refuses the node keeps the plain declaration, and Encoding() is unaffected.
void TXMLDocument::RestoreDeclaration() {
    // Nothing was declared, so the parser's plain declaration stands.
    if (encoding_.empty()) return;
    IXMLDOMNode* first = nullptr;
    if (document_->get_firstChild(&first) != S_OK || first == nullptr) return;
    DOMNodeType type = NODE_INVALID;
    Bstr name;
    if (first->get_nodeType(&type) == S_OK && type == NODE_PROCESSING_INSTRUCTION &&
        first->get_nodeName(name.Out()) == S_OK && name.Text() == L"xml") {
        IXMLDOMProcessingInstruction* declaration = nullptr;
        // With version_ "1.0" and encoding_ "GB2312", the data is version="1.0" encoding="GB2312".
        std::wstring data = L"version=\"" + version_ + L"\" encoding=\"" + encoding_ + L"\"";
        if (document_->createProcessingInstruction(Bstr(L"xml"), Bstr(data), &declaration) == S_OK &&
            declaration != nullptr) {
            IXMLDOMNode* replaced = nullptr;
            // replaceChild hands back the old declaration, which is released here; first is
            // released separately below.
            if (document_->replaceChild(declaration, first, &replaced) == S_OK && replaced != nullptr)
                replaced->Release();
            declaration->Release();
        }
    }
    first->Release();
}

void TXMLDocument::LoadFromFile(const std::wstring& path) {
    std::vector<char> raw = ReadFileBytes(path);
    std::string bytes(raw.begin(), raw.end());
    std::wstring text;
    XmlDeclaration declaration = ParseXmlDeclaration(bytes);
    // A UTF-16LE byte-order mark: the bytes after it are taken as wchar_t units, so an odd
    // trailing byte is dropped (9 bytes give 3 characters). The declaration is then read again
    // from the first 200 decoded characters.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        declaration = XmlDeclaration();
        std::wstring head = text.substr(0, 200);
        declaration = ParseXmlDeclaration(WideToUtf8(head));
    } else {
        // A UTF-8 byte-order mark wins over the declared encoding and is stripped before decoding.
        // Without one, a code page of 0 means the declared encoding is unsupported.
        bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        unsigned codePage = bom ? CP_UTF8 : CodePageForEncoding(declaration.encoding);
        if (codePage == 0) Fail(L"Unsupported encoding " + Utf8ToWide(declaration.encoding));
        text = Decode(bom ? bytes.substr(3) : bytes, codePage);
    }
    // Set before Parse so RestoreDeclaration sees them; a missing version becomes "1.0". fileName_
    // is updated even if the parse then fails.
    encoding_ = Utf8ToWide(declaration.encoding);
    version_ = declaration.version.empty() ? L"1.0" : Utf8ToWide(declaration.version);
    fileName_ = path;
    Parse(text);
}

void TXMLDocument::LoadFromXml(const std::wstring& text) {
    // The text is already UTF-16, so only its first 200 characters are read for the declaration;
    // fileName_ is left unchanged.
    XmlDeclaration declaration = ParseXmlDeclaration(WideToUtf8(text.substr(0, 200)));
    encoding_ = Utf8ToWide(declaration.encoding);
    version_ = declaration.version.empty() ? L"1.0" : Utf8ToWide(declaration.version);
    Parse(text);
}

void TXMLDocument::SetActive(bool active) {
    if (active == active_) return;
    if (active) {
        // Activating always reloads FileName from disk; deactivating releases the parser, so Node,
        // Xml and the lookups return empty until the next load.
        LoadFromFile(fileName_);
    } else {
        if (document_ != nullptr) document_->Release();
        document_ = nullptr;
        active_ = false;
    }
}

std::wstring TXMLDocument::Xml() const {
    if (document_ == nullptr) return std::wstring();
    Bstr xml;
    Check(document_->get_xml(xml.Out()), L"xml");
    return xml.Text();
}

// The document's text without its declaration. Taken from the document as a whole: the text
// of a single node may come with its non-ASCII attribute values as character references (wine's
// parser does so when the parsed text declared no encoding), and the file would then not hold
// those characters in its own encoding.
std::wstring TXMLDocument::BodyXml() const {
    return DropXmlDeclaration(Xml());
}

void TXMLDocument::SaveToFile(const std::wstring& path) {
    // A document loaded without a declared encoding is saved as UTF-8.
    std::wstring encoding = encoding_.empty() ? L"UTF-8" : encoding_;
    unsigned codePage = CodePageForEncoding(WideToUtf8(encoding));
    if (codePage == 0) Fail(L"Unsupported encoding " + encoding);
    // The declaration is written by hand with a CRLF ending, because BodyXml has the parser's own
    // declaration removed.
    std::wstring text = L"<?xml version=\"" + version_ + L"\" encoding=\"" + encoding + L"\"?>\r\n" + BodyXml();
    std::string bytes = Encode(text, codePage);  // raises before anything is written
    std::wstring temporary = path + L".tmp";
    HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(L"Cannot create " + temporary);
    DWORD written = 0;
    BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    // The target is replaced only after a complete write. On any failure the temporary file is
    // deleted and the existing file at path is left as it was.
    if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        Fail(L"Cannot write " + path);
    }
}

XmlNode TXMLDocument::Node() const {
    if (document_ == nullptr) return XmlNode();
    // XmlNode takes over one reference, so the document gets an extra one; IXMLDOMDocument2
    // derives from IXMLDOMNode.
    document_->AddRef();
    return XmlNode(document_);
}

XmlNode TXMLDocument::DocumentElement() const {
    if (document_ == nullptr) return XmlNode();
    IXMLDOMElement* root = nullptr;
    // A document without a root element gives an empty handle.
    if (document_->get_documentElement(&root) != S_OK || root == nullptr) return XmlNode();
    return XmlNode(root);
}

XmlNode TXMLDocument::SelectSingleNode(const std::wstring& xpath) const {
    if (document_ == nullptr) return XmlNode();
    IXMLDOMNode* found = nullptr;
    if (document_->selectSingleNode(Bstr(xpath), &found) != S_OK) return XmlNode();
    return XmlNode(found);
}

XmlNode TXMLDocument::CreateElement(const std::wstring& name) {
    IXMLDOMElement* element = nullptr;
    // Creates the parser if needed. The element belongs to the document but is not attached
    // anywhere in its tree.
    Check(Document()->createElement(Bstr(name), &element), L"createElement");
    return XmlNode(element);
}

}  // namespace tk
