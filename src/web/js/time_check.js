// The page's time check: a HEAD request to its own server, past every cache, whose Date
// header the game reads as a time server's reply. A failed request simply never answers, as
// a time server that cannot be reached never does.

export class TimeCheck {
  constructor(url) {
    this.url = url;
    this.next = 1;
    this.replies = new Map(); // id -> the Date header once it came ("" until then)
  }

  ask() {
    const id = this.next++;
    this.replies.set(id, "");
    fetch(this.url, { method: "HEAD", cache: "no-store" })
      .then((r) => {
        const date = r.headers.get("date");
        if (date && this.replies.has(id)) this.replies.set(id, date);
      })
      .catch(() => {});
    return id;
  }

  take(id) {
    return this.replies.get(id) ?? "";
  }

  drop(id) {
    this.replies.delete(id);
  }
}
