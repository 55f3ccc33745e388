// One tab at a time writes the player's profile. The tab that holds the "vesko-profile"
// lock (the Web Locks API; where there is none, the tabs settle it among themselves over
// a BroadcastChannel) is the profile's owner: only it copies the profile to the page's
// storage. A second tab does not start the game; it says the game is open in another
// tab and offers to take it over. Taking over asks the owner to let go: it pauses,
// finishes storing what it has, then hands the lock on (or, when it does not answer,
// the lock is taken from it). The new owner reads the profile only after that, so a
// run booked in the old tab is never overwritten by older state.
//
// A tab that lost the profile shows the same notice; taking it back reloads the page,
// since what it holds in memory may be older than what the other tab stored.

var PROFILE_LOCK = "vesko-profile";
var TAKE_BACK = "vesko-take-back";  // sessionStorage: this reload takes the profile back
var profileChannel = "BroadcastChannel" in window ? new BroadcastChannel(PROFILE_LOCK) : null;
var profileOwned = false;
var letGoOfLock = null;  // ends the held lock
var beforeLettingGo = function (done) { done(); };  // set by the game's glue (pre.js)

function ownsProfile() {
  return profileOwned;
}

// --- with Web Locks ---------------------------------------------------------------

// Resolves true when this tab got the lock, false when another holds it (ifAvailable).
// A lock taken from this tab later ends in lostProfile().
function requestLock(options) {
  return new Promise(function (resolve) {
    var mine = false;
    navigator.locks
      .request(PROFILE_LOCK, options, function (lock) {
        if (!lock) {
          resolve(false);
          return;
        }
        mine = true;
        profileOwned = true;
        resolve(true);
        return new Promise(function (release) { letGoOfLock = release; });
      })
      .catch(function () {
        // Stolen by a tab that took over, or this queued request was called off.
        if (mine) lostProfile();
        resolve(false);
      });
  });
}

function takeLock() {
  var queued = new AbortController();
  return new Promise(function (resolve) {
    // A tab that does not answer (frozen in the background) loses the lock by force.
    var timer = setTimeout(function () {
      queued.abort();
      requestLock({ steal: true }).then(resolve);
    }, 4000);
    requestLock({ signal: queued.signal }).then(function (mine) {
      if (!mine) return;  // called off for the steal above
      clearTimeout(timer);
      resolve();
    });
  });
}

// --- without Web Locks: the tabs ask each other ------------------------------------

function askAround() {
  return new Promise(function (resolve) {
    if (!profileChannel) {
      profileOwned = true;
      resolve(true);
      return;
    }
    var answered = false;
    var hear = function (e) { if (e.data === "mine") answered = true; };
    profileChannel.addEventListener("message", hear);
    profileChannel.postMessage("whose");
    setTimeout(function () {
      profileChannel.removeEventListener("message", hear);
      profileOwned = !answered;
      resolve(profileOwned);
    }, 300);
  });
}

function takeFromOthers() {
  return new Promise(function (resolve) {
    var done = function () {
      profileChannel.removeEventListener("message", hear);
      profileOwned = true;
      resolve();
    };
    var hear = function (e) { if (e.data === "let-go") done(); };
    profileChannel.addEventListener("message", hear);
    setTimeout(done, 3000);
  });
}

// --- both ---------------------------------------------------------------------------

if (profileChannel) {
  profileChannel.addEventListener("message", function (e) {
    if (!profileOwned) return;
    if (e.data === "whose") profileChannel.postMessage("mine");
    else if (e.data === "take-over") letGo();
  });
}

// Another tab asked for the profile: the game stops here, stores what it has, and the
// lock goes to the other tab.
function letGo() {
  pauseForOtherTab();
  beforeLettingGo(function () {
    profileOwned = false;
    if (letGoOfLock) letGoOfLock();
    letGoOfLock = null;
    if (profileChannel) profileChannel.postMessage("let-go");
    tellLost();
  });
}

function lostProfile() {
  if (!profileOwned) return;
  profileOwned = false;
  letGoOfLock = null;
  pauseForOtherTab();
  tellLost();
}

var gameRunning = false;  // set once the game has started in this tab
function pauseForOtherTab() {
  if (gameRunning && window.Module && Module.pauseGame) Module.pauseGame();
}

function tellLost() {
  byId("tab-title").textContent = "انتقلت اللعبة إلى تبويب آخر";
  byId("tab-text").textContent = "تقدّمك يُحفظ هناك الآن. العب هنا لتعيدها إلى هذا التبويب.";
  byId("tab-button").onclick = function () {
    sessionStorage.setItem(TAKE_BACK, "1");
    location.reload();
  };
  showNotice("tab-notice", true);
}

// Resolves once this tab owns the profile: at once when no other tab has it, else when
// the player takes it over from the notice.
function ownProfile() {
  var locks = !!(navigator.locks && navigator.locks.request);
  var takeOver = function () {
    if (profileChannel) profileChannel.postMessage("take-over");
    return locks ? takeLock() : takeFromOthers();
  };
  if (sessionStorage.getItem(TAKE_BACK)) {
    sessionStorage.removeItem(TAKE_BACK);
    return takeOver();
  }
  return (locks ? requestLock({ ifAvailable: true }) : askAround()).then(function (mine) {
    if (mine) return;
    byId("tab-title").textContent = "اللعبة مفتوحة في تبويب آخر";
    byId("tab-text").textContent = "يُحفظ تقدّمك في تبويب واحد كل مرة. العب هنا لتنتقل اللعبة إلى هذا التبويب.";
    showNotice("tab-notice", true);
    return new Promise(function (resolve) {
      byId("tab-button").onclick = function () {
        byId("tab-button").disabled = true;
        takeOver().then(function () {
          showNotice("tab-notice", false);
          byId("tab-button").disabled = false;
          resolve();
        });
      };
    });
  });
}
