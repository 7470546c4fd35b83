// The shell's start-up replaces this entry; until then the page only shows
// that it loaded.
document.getElementById('app')!.textContent = 'Vandrel';
