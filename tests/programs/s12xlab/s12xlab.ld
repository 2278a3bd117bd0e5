SECTIONS {
  .ram 0x2000 (NOLOAD) : { *(.ram) }
  .rom 0xC000 : { *(.rom) }
  .vectick 0xFFEE : { *(.vectick) }
  .vecreset 0xFFFE : { *(.vecreset) }
  /DISCARD/ : { *(.text) *(.data) *(.bss) }
}
