SECTIONS {
  .ram 0x0900 (NOLOAD) : { *(.ram) }
  .rom 0xC000 : { *(.rom) }
  .vectors 0xFFFE : { *(.vectors) }
  /DISCARD/ : { *(.text) *(.data) *(.bss) }
}
