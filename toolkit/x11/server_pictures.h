#pragma once
// Pictures kept in the X server: one pixmap each, made once, drawn scaled by the server
// (XRender, bilinear) whenever and at whatever size a window shows them. On a local display
// each picture is decoded straight into shared memory that the server's pixmap uses, so its
// pixels exist once; elsewhere they are decoded into one buffer and sent.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "toolkit/picture.h"
#include "toolkit/x11/connection.h"

namespace tk::x11 {

class ServerPictures {
 public:
  explicit ServerPictures(Connection& connection);
  ~ServerPictures();
  ServerPictures(const ServerPictures&) = delete;
  ServerPictures& operator=(const ServerPictures&) = delete;

  // Makes the picture's pixmap now, unless it is in the server already.
  void Upload(const PictureRef& picture);
  // Makes the pixmaps of these soon, on a handful of threads, in this order.
  void UploadSoon(const std::vector<PictureRef>& pictures);
  // Starts decoding this one now, before the others: it is about to be shown.
  void UploadFirst(const PictureRef& picture);
  // Draws the picture into `target` (an XRender picture) stretched to the rectangle, or
  // unscaled from its top-left corner and cut at its edges. Uploads it first when needed.
  void Draw(const PictureRef& picture, unsigned long target, int x, int y, int width, int height,
            bool stretch);

 private:
  struct Pixels;  // decoded pixels on their way to a pixmap
  struct Entry {
    std::weak_ptr<const Picture> owner;
    unsigned long pixmap = 0;
    unsigned long render = 0;
    std::shared_ptr<Pixels> memory;  // shared memory the pixmap lives in, if any
  };
  Entry* Find(const Picture* picture);
  Entry& Make(const PictureRef& picture, std::shared_ptr<Pixels> pixels);
  std::shared_ptr<Pixels> Decode(const PictureRef& picture) const;
  void Free(Entry& e);
  void FreeGone();
  void Work();
  void Touch(unsigned long pixmap, unsigned height);
  void StartWorkers();
  bool Done(const PictureRef& picture);  // with lock_ held
  // Makes the pixmaps of what the threads have decoded.
  void TakeReady();

  Connection& connection_;
  _XDisplay* display_;
  bool sharedPixmaps_ = false;
  void* gc_ = nullptr;
  unsigned long scratch_ = 0;  // a column that Touch copies into
  std::unordered_map<const Picture*, Entry> entries_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The threads' queue.
  std::mutex lock_;
  std::condition_variable done_;
  std::deque<PictureRef> queue_;
  std::unordered_map<const Picture*, PictureRef> busy_;  // being decoded by a thread
  std::vector<std::pair<PictureRef, std::shared_ptr<Pixels>>> ready_;
  std::unordered_map<const Picture*, bool> made_;  // what the threads need not decode
  unsigned running_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace tk::x11
