#include "toolkit/x11/server_pictures.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>

#include "toolkit/x11/x11_errors.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

namespace tk::x11 {

namespace {
constexpr int kDepth = 24;  // x8r8g8b8: the pictures' own BGRX bytes on a little-endian client
constexpr unsigned kMostThreads = 3;  // decoding gains little beyond this, and the start pays

// Whether the server can make pixmaps in memory it shares with us: it runs on this machine
// and says so (a remote display never can).
bool SharedPixmaps(Display* d) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryExtension(d) || !XShmQueryVersion(d, &major, &minor, &pixmaps) || !pixmaps)
    return false;
  if (XShmPixmapFormat(d) != ZPixmap) return false;
  const char* name = DisplayString(d);
  return name && name[0] == ':';
}
}  // namespace

// The pixels of one picture: in a shared memory segment (attached by the server once the
// pixmap is made), or in a plain buffer to be sent.
struct ServerPictures::Pixels {
  XShmSegmentInfo shm{};
  bool attached = false;
  std::vector<uint8_t> plain;
  Display* display = nullptr;
  ~Pixels() {
    if (!shm.shmaddr) return;
    if (attached) XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
  }
  uint8_t* data() { return shm.shmaddr ? reinterpret_cast<uint8_t*>(shm.shmaddr) : plain.data(); }
};

ServerPictures::ServerPictures(Connection& connection)
    : connection_(connection),
      display_(connection.display()),
      sharedPixmaps_(SharedPixmaps(connection.display())) {}

ServerPictures::~ServerPictures() {
  *alive_ = false;
  {
    std::lock_guard l(lock_);
    queue_.clear();
    stopping_ = true;
  }
  workers_.clear();  // joins
  for (auto& [p, e] : entries_) Free(e);
  if (scratch_) XFreePixmap(display_, scratch_);
  if (gc_) XFreeGC(display_, static_cast<GC>(gc_));
}

void ServerPictures::Free(Entry& e) {
  XRenderFreePicture(display_, e.render);
  XFreePixmap(display_, e.pixmap);
  e.memory.reset();
}

void ServerPictures::FreeGone() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      {
        std::lock_guard l(lock_);
        made_.erase(it->first);
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

ServerPictures::Entry* ServerPictures::Find(const Picture* picture) {
  auto it = entries_.find(picture);
  if (it == entries_.end() || it->second.owner.expired()) return nullptr;
  return &it->second;
}

std::shared_ptr<ServerPictures::Pixels> ServerPictures::Decode(const PictureRef& picture) const {
  auto pixels = std::make_shared<Pixels>();
  pixels->display = display_;
  size_t bytes = static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()) * 4;
  if (bytes == 0) return pixels;
  if (sharedPixmaps_) {
    pixels->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (pixels->shm.shmid >= 0) {
      pixels->shm.shmaddr = static_cast<char*>(shmat(pixels->shm.shmid, nullptr, 0));
      // Marked to go at once: it lasts while a process has it attached (Linux lets the server
      // attach it still), and nothing is left behind however this process ends.
      shmctl(pixels->shm.shmid, IPC_RMID, nullptr);
      if (pixels->shm.shmaddr == reinterpret_cast<char*>(-1)) pixels->shm.shmaddr = nullptr;
    }
  }
  if (!pixels->shm.shmaddr) pixels->plain.resize(bytes);
  picture->DecodeInto(pixels->data());
  return pixels;
}

ServerPictures::Entry& ServerPictures::Make(const PictureRef& picture,
                                            std::shared_ptr<Pixels> pixels) {
  FreeGone();
  Window root = DefaultRootWindow(display_);
  auto width = static_cast<unsigned>(std::max(picture->Width(), 1));
  auto height = static_cast<unsigned>(std::max(picture->Height(), 1));
  Pixmap pixmap = 0;
  if (pixels->shm.shmaddr) {
    pixels->shm.readOnly = False;  // the server makes no pixmap in a read-only segment
    XErrorTrap trap(display_);     // waits until the server has the segment
    if (XShmAttach(display_, &pixels->shm)) {
      pixmap = XShmCreatePixmap(display_, root, pixels->shm.shmaddr, &pixels->shm, width, height,
                                kDepth);
      pixels->attached = true;
    }
    if (trap.Failed()) pixmap = 0, pixels->attached = false;
    if (pixmap) Touch(pixmap, height);
  }
  if (!pixmap) {
    pixmap = XCreatePixmap(display_, root, width, height, kDepth);
    if (!gc_) gc_ = XCreateGC(display_, pixmap, 0, nullptr);
    if (picture->Width() > 0 && picture->Height() > 0) {
      XImage image{};
      image.width = picture->Width();
      image.height = picture->Height();
      image.format = ZPixmap;
      image.data = reinterpret_cast<char*>(pixels->data());
      image.byte_order = LSBFirst;
      image.bitmap_unit = 32;
      image.bitmap_bit_order = LSBFirst;
      image.bitmap_pad = 32;
      image.depth = kDepth;
      image.bytes_per_line = picture->Width() * 4;
      image.bits_per_pixel = 32;
      image.red_mask = 0xFF0000;
      image.green_mask = 0xFF00;
      image.blue_mask = 0xFF;
      XInitImage(&image);
      XPutImage(display_, pixmap, static_cast<GC>(gc_), &image, 0, 0, 0, 0, width, height);
    }
    pixels.reset();  // sent: the server has its own copy now
  }
  XRenderPictureAttributes attributes{};
  attributes.repeat = RepeatPad;  // the edges are not blended with black when stretched
  ::Picture render =
      XRenderCreatePicture(display_, pixmap, XRenderFindStandardFormat(display_, PictStandardRGB24),
                           CPRepeat, &attributes);
  XRenderSetPictureFilter(display_, render, FilterBilinear, nullptr, 0);
  {
    std::lock_guard l(lock_);
    made_[picture.get()] = true;
  }
  return entries_[picture.get()] = Entry{picture, pixmap, render, std::move(pixels)};
}

// The server's first look at a segment costs it a page fault for each page: taken now, as the
// picture arrives, by reading the first pixel of each row (a row is shorter than a page), not
// when the picture is first shown.
void ServerPictures::Touch(unsigned long pixmap, unsigned height) {
  if (!scratch_) {
    scratch_ = XCreatePixmap(display_, DefaultRootWindow(display_), 1, 4096, kDepth);
    if (!gc_) gc_ = XCreateGC(display_, scratch_, 0, nullptr);
  }
  XCopyArea(display_, pixmap, scratch_, static_cast<GC>(gc_), 0, 0, 1, std::min(height, 4096u), 0,
            0);
}

void ServerPictures::Upload(const PictureRef& picture) {
  if (!picture || Find(picture.get())) return;
  {
    // A thread has it in hand: wait for it rather than decode it twice.
    std::unique_lock l(lock_);
    done_.wait(l, [&] { return !busy_.contains(picture.get()); });
  }
  TakeReady();
  if (!Find(picture.get())) Make(picture, Decode(picture));
}

void ServerPictures::UploadSoon(const std::vector<PictureRef>& pictures) {
  {
    std::lock_guard l(lock_);
    for (const auto& p : pictures)
      if (p && !Find(p.get())) queue_.push_back(p);
  }
  StartWorkers();
}

void ServerPictures::UploadFirst(const PictureRef& picture) {
  if (!picture || Find(picture.get())) return;
  {
    std::lock_guard l(lock_);
    if (busy_.contains(picture.get())) return;
    queue_.push_front(picture);
  }
  StartWorkers();
}

void ServerPictures::StartWorkers() {
  std::lock_guard l(lock_);
  unsigned wanted =
      std::min<unsigned>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()),
                          running_ + static_cast<unsigned>(queue_.size())});
  while (running_ < wanted) {
    ++running_;
    workers_.emplace_back([this] { Work(); });
  }
}

void ServerPictures::Work() {
  for (;;) {
    PictureRef next;
    {
      std::lock_guard l(lock_);
      while (!queue_.empty() && (busy_.contains(queue_.front().get()) || Done(queue_.front())))
        queue_.pop_front();
      if (stopping_ || queue_.empty()) {
        --running_;
        return;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
      busy_[next.get()] = next;
    }
    std::shared_ptr<Pixels> pixels = Decode(next);
    {
      std::lock_guard l(lock_);
      busy_.erase(next.get());
      ready_.emplace_back(next, std::move(pixels));
    }
    done_.notify_all();
    std::weak_ptr<bool> alive = alive_;
    connection_.Post([this, alive] {
      if (auto a = alive.lock(); a && *a) TakeReady();
    });
  }
}

bool ServerPictures::Done(const PictureRef& picture) {
  for (auto& [p, px] : ready_)
    if (p == picture) return true;
  return made_.contains(picture.get());
}

void ServerPictures::TakeReady() {
  std::vector<std::pair<PictureRef, std::shared_ptr<Pixels>>> ready;
  {
    std::lock_guard l(lock_);
    ready.swap(ready_);
  }
  for (auto& [picture, pixels] : ready)
    if (!Find(picture.get())) Make(picture, std::move(pixels));
}

void ServerPictures::Draw(const PictureRef& picture, unsigned long target, int x, int y, int width,
                          int height, bool stretch) {
  if (!picture || width <= 0 || height <= 0 || picture->Width() <= 0 || picture->Height() <= 0)
    return;
  Entry* e = Find(picture.get());
  if (!e) {
    Upload(picture);
    if (!(e = Find(picture.get()))) return;
  }
  XTransform t{};
  t.matrix[0][0] =
      stretch ? XDoubleToFixed(static_cast<double>(picture->Width()) / width) : XDoubleToFixed(1);
  t.matrix[1][1] =
      stretch ? XDoubleToFixed(static_cast<double>(picture->Height()) / height) : XDoubleToFixed(1);
  t.matrix[2][2] = XDoubleToFixed(1);
  XRenderSetPictureTransform(display_, e->render, &t);
  int w = stretch ? width : std::min(width, picture->Width());
  int h = stretch ? height : std::min(height, picture->Height());
  XRenderComposite(display_, PictOpSrc, e->render, 0, target, 0, 0, 0, 0, x, y,
                   static_cast<unsigned>(w), static_cast<unsigned>(h));
}

}  // namespace tk::x11
